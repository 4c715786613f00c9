#pragma once

struct FlightInputFrame;
class RunRecording;

// Replay playback through the flight step: the frame's craft motion becomes the
// recording's position and velocity estimate at runTime (seconds), so the
// replayed craft follows the recorded path and meets the level's zones, the
// target included, as the recorded one did.
void SetReplayMotion(const RunRecording& recording, double runTime, FlightInputFrame& frame);
