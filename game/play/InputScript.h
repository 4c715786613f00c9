#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A scripted input for automated runs: UTF-8 text, one event per line, '#'
// starts a comment, blank lines are skipped. Each event starts with its frame
// number F, counted from the first frame of the first run (0) on through every
// later frame (countdowns, screens and further runs included), in
// non-decreasing order:
//   F pointer down|move|up X Y    window pixels, origin top left
//   F pad connect|disconnect
//   F pad stick 1|2 X Y           -1..1 after the dead zone, y up
//   F pad button NAME down|up     NAME: a, b, x, y, start, back, left, right, up, down, lb, rb
//   F key NAME down|up            NAME: escape, enter, space, r, left, right, up, down, tab, backspace
//   F shot FILE                   after frame F is drawn, write it as the PNG FILE
struct InputScriptEvent {
  enum Kind {
    kPointerDown,
    kPointerMove,
    kPointerUp,
    kPadConnect,
    kPadDisconnect,
    kPadStick,
    kKeyDown,
    kKeyUp,
    kPadButtonDown,
    kPadButtonUp,
    kShot
  };
  int frame = 0;
  Kind kind = kPointerDown;
  float x = 0.0f;
  float y = 0.0f;
  int stick = 1;           // kPadStick: 1 left, 2 right
  int keyCode = 0;         // kKeyDown, kKeyUp: the engine's key code
  uint16_t padButton = 0;  // kPadButtonDown, kPadButtonUp: the button's GamepadButtonBit
  std::string text;        // kShot: the picture's file name
};

struct InputScript {
  std::vector<InputScriptEvent> events;  // in frame order
};

struct GamepadState;

// A scripted pad event (connect, disconnect, stick, button) changes pad;
// false for the events of other devices. A button going up sets its
// "released" flag (A, B, X, Y), which the reader clears after the frame.
bool ApplyScriptedPadEvent(const InputScriptEvent& event, GamepadState& pad);

// Parses the whole text. On the first malformed line: false, with its number
// (1-based) and what is wrong with it.
bool ParseInputScript(const std::string& text, InputScript& script, int& errorLine, std::string& error);

// Hands out a script's events frame by frame.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : script(std::move(script)) {}
  // The events of the next frame (frame 0 on the first call); empty once the
  // script has run out or between its events.
  std::vector<InputScriptEvent> NextFrame();
  bool Finished() const { return next >= script.events.size(); }
  int FramesPlayed() const { return frame; }

 private:
  InputScript script;
  size_t next = 0;
  int frame = 0;
};
