#pragma once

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
//   F key NAME down|up            NAME: escape, enter, space, r
struct InputScriptEvent {
  enum Kind { kPointerDown, kPointerMove, kPointerUp, kPadConnect, kPadDisconnect, kPadStick, kKeyDown, kKeyUp };
  int frame = 0;
  Kind kind = kPointerDown;
  float x = 0.0f;
  float y = 0.0f;
  int stick = 1;    // kPadStick: 1 left, 2 right
  int keyCode = 0;  // kKeyDown, kKeyUp: the engine's key code
};

struct InputScript {
  std::vector<InputScriptEvent> events;  // in frame order
};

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
