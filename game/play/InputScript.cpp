/*
 * Turns a text script into a frame-ordered list of input events and hands them out one frame at a
 * time. ParseInputScript cuts each line into words, and ParseEvent checks them by the rules of the
 * named device. One bad line rejects the whole script. The player depends on the frame order that
 * the parser enforces, because it only looks at the next event in the list. Pad events are then
 * folded into a GamepadState that keeps its values between frames.
 */
#include "game/play/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"

namespace {

constexpr float kLargestPixel = 1.0e6f;

// Always returns false, so a caller can set the message and reject in one statement.
bool Refuse(std::string& error, const std::string& why) {
  error = why;
  return false;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// Digits only, so a sign is refused. The limit of nine digits keeps the largest value, 999999999,
// within a 32-bit int, so atoi cannot overflow.
bool ParseFrame(const std::string& text, int& frame) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9) return false;
  frame = atoi(text.c_str());
  return true;
}

// Accepts a number only if it fills the whole word, so "12px" fails. value is left alone on
// failure.
bool ParseNumber(const std::string& text, float low, float high, float& value) {
  char* end = nullptr;
  // strtof sets errno on a range error but does not reset it, so an older error would otherwise
  // reject a good number.
  errno = 0;
  const float parsed = strtof(text.c_str(), &end);
  // strtof also reads "nan" and "inf". NaN would slip through both range comparisons, which are
  // false for it, hence the isfinite test.
  if (errno != 0 || end == text.c_str() || *end != '\0' || !std::isfinite(parsed) || parsed < low || parsed > high)
    return false;
  value = parsed;
  return true;
}

// Names match exactly, in lower case. A new entry also belongs in the list inside ParseEvent's
// error text.
bool ParseKeyName(const std::string& name, int& keyCode) {
  static const struct {
    const char* name;
    int code;
  } kKeys[] = {{"escape", kKeyEscape}, {"enter", kKeyEnter},        {"space", kKeySpace}, {"r", 'R'},
               {"left", kKeyLeft},     {"right", kKeyRight},        {"up", kKeyUp},       {"down", kKeyDown},
               {"tab", kKeyTab},       {"backspace", kKeyBackspace}};
  for (const auto& key : kKeys)
    if (name == key.name) {
      keyCode = key.code;
      return true;
    }
  return false;
}

bool ParsePadButton(const std::string& name, uint16_t& bit) {
  static const struct {
    const char* name;
    uint16_t bit;
  } kButtons[] = {{"a", kPadABit},
                  {"b", kPadBBit},
                  {"x", kPadXBit},
                  {"y", kPadYBit},
                  {"start", kPadStartBit},
                  {"back", kPadBackBit},
                  {"left", kPadLeftBit},
                  {"right", kPadRightBit},
                  {"up", kPadUpBit},
                  {"down", kPadDownBit},
                  {"lb", kPadLeftShoulderBit},
                  {"rb", kPadRightShoulderBit}};
  for (const auto& button : kButtons)
    if (name == button.name) {
      bit = button.bit;
      return true;
    }
  return false;
}

// One event from the words after the frame number; error says why not.
bool ParseEvent(const std::vector<std::string>& words, InputScriptEvent& event, std::string& error) {
  // The caller guarantees at least two words. count includes the frame number and the device, so
  // "10 pointer down 5 6" has five.
  const std::string& device = words[1];
  const size_t count = words.size();
  if (device == "pointer") {
    static const struct {
      const char* name;
      InputScriptEvent::Kind kind;
    } kActions[] = {{"down", InputScriptEvent::kPointerDown},
                    {"move", InputScriptEvent::kPointerMove},
                    {"up", InputScriptEvent::kPointerUp}};
    // The count is checked before words[2] to words[4] are read.
    if (count != 5) return Refuse(error, "'pointer' needs an action and X Y");
    bool known = false;
    for (const auto& action : kActions)
      if (words[2] == action.name) {
        event.kind = action.kind;
        known = true;
      }
    if (!known) return Refuse(error, "'pointer' action must be down, move or up, not '" + words[2] + "'");
    // Negative positions are allowed, so a script can point outside the window. x may already be
    // set when y fails, which is harmless because the caller drops a refused event.
    if (!ParseNumber(words[3], -kLargestPixel, kLargestPixel, event.x) ||
        !ParseNumber(words[4], -kLargestPixel, kLargestPixel, event.y))
      return Refuse(error, "pointer position must be two numbers of window pixels");
    return true;
  }
  if (device == "pad") {
    // A connect with extra words does not match here and falls through to the general 'pad'
    // message below.
    if (count == 3 && (words[2] == "connect" || words[2] == "disconnect")) {
      event.kind = words[2] == "connect" ? InputScriptEvent::kPadConnect : InputScriptEvent::kPadDisconnect;
      return true;
    }
    if (count == 5 && words[2] == "button") {
      if (!ParsePadButton(words[3], event.padButton))
        return Refuse(error,
                      "unknown pad button '" + words[3] + "' (a, b, x, y, start, back, left, right, up, down, lb, rb)");
      if (words[4] != "down" && words[4] != "up") return Refuse(error, "pad button action must be down or up");
      event.kind = words[4] == "down" ? InputScriptEvent::kPadButtonDown : InputScriptEvent::kPadButtonUp;
      return true;
    }
    // Whatever is neither a connection nor a five-word button event must be a stick event, such as
    // "10 pad stick 1 0.5 -1" with its six words.
    if (count != 6 || words[2] != "stick")
      return Refuse(error, "'pad' needs connect, disconnect, stick 1|2 X Y or button NAME down|up");
    if (words[3] != "1" && words[3] != "2") return Refuse(error, "pad stick must be 1 or 2, not '" + words[3] + "'");
    event.kind = InputScriptEvent::kPadStick;
    event.stick = words[3] == "1" ? 1 : 2;
    if (!ParseNumber(words[4], -1.0f, 1.0f, event.x) || !ParseNumber(words[5], -1.0f, 1.0f, event.y))
      return Refuse(error, "pad stick X Y must be numbers from -1 to 1");
    return true;
  }
  if (device == "key") {
    if (count != 4) return Refuse(error, "'key' needs a name and down or up");
    if (!ParseKeyName(words[2], event.keyCode))
      return Refuse(error,
                    "unknown key '" + words[2] + "' (escape, enter, space, r, left, right, up, down, tab, backspace)");
    if (words[3] != "down" && words[3] != "up") return Refuse(error, "key action must be down or up");
    event.kind = words[3] == "down" ? InputScriptEvent::kKeyDown : InputScriptEvent::kKeyUp;
    return true;
  }
  // Words are split at white space and '#' starts a comment, so the file name can contain neither.
  if (device == "shot") {
    if (count != 3) return Refuse(error, "'shot' needs one file name");
    event.kind = InputScriptEvent::kShot;
    event.text = words[2];
    return true;
  }
  error = "unknown device '" + device + "' (pointer, pad, key, shot)";
  return false;
}

}  // namespace

namespace {

// Updates the held flag of one button and, for the four that have one, raises the released flag.
void ApplyScriptedPadButton(GamepadState& pad, uint16_t buttonBit, bool down) {
  struct Binding {
    uint16_t bit;
    bool GamepadState::*held;
    bool GamepadState::*released;
  };
  // A null third member marks a button whose release is not reported; only its held state changes.
  static const Binding kBindings[] = {{kPadABit, &GamepadState::buttonA, &GamepadState::releasedA},
                                      {kPadBBit, &GamepadState::buttonB, &GamepadState::releasedB},
                                      {kPadXBit, &GamepadState::buttonX, &GamepadState::releasedX},
                                      {kPadYBit, &GamepadState::buttonY, &GamepadState::releasedY},
                                      {kPadStartBit, &GamepadState::start, nullptr},
                                      {kPadBackBit, &GamepadState::back, nullptr},
                                      {kPadLeftBit, &GamepadState::padLeft, nullptr},
                                      {kPadRightBit, &GamepadState::padRight, nullptr},
                                      {kPadUpBit, &GamepadState::padUp, nullptr},
                                      {kPadDownBit, &GamepadState::padDown, nullptr},
                                      {kPadLeftShoulderBit, &GamepadState::leftShoulder, nullptr},
                                      {kPadRightShoulderBit, &GamepadState::rightShoulder, nullptr}};
  for (const Binding& binding : kBindings) {
    if (binding.bit != buttonBit) continue;
    // Read before the overwrite, because a release counts only if the button was down. An "up"
    // without an earlier "down" raises no flag.
    const bool wasHeld = pad.*binding.held;
    pad.*binding.held = down;
    if (binding.released && wasHeld && !down) pad.*binding.released = true;
  }
}

}  // namespace

bool ApplyScriptedPadEvent(const InputScriptEvent& event, GamepadState& pad) {
  switch (event.kind) {
    case InputScriptEvent::kPadConnect: pad.connected = true; return true;
    // Resets everything at once: sticks return to their defaults and held buttons are dropped
    // without raising a released flag.
    case InputScriptEvent::kPadDisconnect: pad = GamepadState{}; return true;
    // Both axes are replaced together and hold until the next stick event or a disconnect.
    case InputScriptEvent::kPadStick:
      (event.stick == 1 ? pad.leftStickX : pad.rightStickX) = event.x;
      (event.stick == 1 ? pad.leftStickY : pad.rightStickY) = event.y;
      return true;
    case InputScriptEvent::kPadButtonDown:
    case InputScriptEvent::kPadButtonUp:
      ApplyScriptedPadButton(pad, event.padButton, event.kind == InputScriptEvent::kPadButtonDown);
      return true;
    default: return false;
  }
}

bool ParseInputScript(const std::string& text, InputScript& script, int& errorLine, std::string& error) {
  script.events.clear();
  // A leading UTF-8 byte order mark is cut off; otherwise it would stick to the first word and
  // make the frame number invalid.
  std::istringstream lines(text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? text.substr(3) : text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    // Counted before blank and comment lines are skipped, so the reported number matches a text
    // editor's.
    ++lineNumber;
    const size_t comment = line.find('#');
    if (comment != std::string::npos) line.erase(comment);
    // Splitting at white space also drops the carriage return of Windows line ends.
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty()) continue;
    InputScriptEvent event;
    bool parsed = false;
    // The result of Refuse is not needed in these two branches, since parsed is already false.
    if (words.size() < 2)
      Refuse(error, "an event needs a frame number and a device");
    else if (!ParseFrame(words[0], event.frame))
      Refuse(error, "'" + words[0] + "' is no frame number");
    else
      parsed = ParseEvent(words, event, error);
    // Equal frames are fine and keep their order in the text: 5, 5, 9 passes, while 9 followed by
    // 5 is refused.
    if (parsed && !script.events.empty() && event.frame < script.events.back().frame) {
      parsed = false;
      error = "frame " + words[0] + " comes after frame " + std::to_string(script.events.back().frame);
    }
    if (!parsed) {
      errorLine = lineNumber;
      // Events from earlier good lines go too, so a failed parse never leaves half a script to
      // play.
      script.events.clear();
      return false;
    }
    script.events.push_back(event);
  }
  return true;
}

// Must be called once per frame, since the calls themselves are the clock. With events at frames
// 0, 0 and 3, the first call returns two events, the next two calls none and the fourth the last
// one. The test is for an equal frame, so an event whose frame had already passed would block all
// later ones; the sorted order prevents that.
std::vector<InputScriptEvent> InputScriptPlayer::NextFrame() {
  std::vector<InputScriptEvent> due;
  while (next < script.events.size() && script.events[next].frame == frame) due.push_back(script.events[next++]);
  // Advances even when nothing was due, and goes on counting after the last event.
  ++frame;
  return due;
}
