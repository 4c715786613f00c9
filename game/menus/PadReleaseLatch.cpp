/*
 * Decides whether pad input counts by dropping the armed state the first time nothing is held.
 */
#include "game/menus/PadReleaseLatch.h"

#include "engine/platform/Gamepad.h"

bool PadReleaseLatch::AnyHeld(const GamepadState& pad) {
  return pad.connected && (pad.buttonA || pad.buttonB || pad.buttonX || pad.buttonY || pad.start || pad.back ||
                           pad.padUp || pad.padDown || pad.padLeft || pad.padRight || pad.leftShoulder ||
                           pad.rightShoulder || pad.leftTrigger > 0.2f || pad.rightTrigger > 0.2f);
}

bool PadReleaseLatch::Open(const GamepadState& pad) {
  // A disconnected pad counts as not held, so it also disarms the latch.
  if (armed && !AnyHeld(pad)) armed = false;
  return !armed;
}
