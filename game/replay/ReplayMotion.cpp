/*
 * Samples a recording at one run time and puts its position and velocity into the flight frame.
 */
#include "game/replay/ReplayMotion.h"

#include "game/flight/FlightInputFrame.h"
#include "game/replay/RunRecording.h"

void SetReplayMotion(const RunRecording& recording, double runTime, FlightInputFrame& frame) {
  frame.replayMotion = true;
  frame.replayPosition = recording.PositionAt(runTime);
  frame.replayVelocity = recording.VelocityAt(runTime);
}
