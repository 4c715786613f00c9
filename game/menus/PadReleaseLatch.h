#pragma once

struct GamepadState;

// Keeps a screen from acting on a pad button that was already held when the
// screen came on top (the Back that left a level must not open the options
// of the menu it lands on): armed with a button held, the pad counts only
// after every button has been let go.
class PadReleaseLatch {
 public:
  void Arm(const GamepadState& pad) { armed = AnyHeld(pad); }
  // Whether the screen may read the pad now.
  bool Open(const GamepadState& pad);
  // A button, a pad direction or a trigger of a connected pad is held.
  static bool AnyHeld(const GamepadState& pad);

 private:
  bool armed = false;
};
