#pragma once

#include "core/Vector2.h"

// Everything one flight step reads of the player (or of a recording), already in
// the step's units. A caller fills one per frame; the same frames with the same
// dt reproduce a run bit for bit on one build.
struct FlightInputFrame {
  // Whether the pointer (mouse button) is held for the flight model. The step compares
  // it with its own flag and feeds a down or an up through the pointer handling when
  // they differ, so a caller that already handed the frame's events to
  // FlightWorld::HandlePointer passes the same state and nothing repeats.
  bool pointerHeld = false;
  // The last pointer position in world units, converted from the screen with the
  // camera of this frame (so it follows the camera while the mouse rests).
  Vector2 pointerWorld;
  // The pad: connected flag and the two sticks in -1..1 after the dead zone, y up.
  bool gamepadConnected = false;
  Vector2 firstStick;   // left
  Vector2 secondStick;  // right; wins over the first when deflected
  // Replay playback: the craft's motion comes from the recording instead of the
  // integration (position, and the recording's velocity estimate).
  bool replayMotion = false;
  Vector2 replayPosition;
  Vector2 replayVelocity;
};
