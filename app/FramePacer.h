#pragma once

#include <functional>

// What the command line says about the frame rate.
struct FrameRateRequest {
  int fps = -1;               // --fps N: -1 when not given, 0 uncapped
  bool automatedRun = false;  // --frames or --headless: as fast as the work allows
};

// The frame rate the main loop limits itself to; 0 for no limit. An explicit
// --fps wins; automated runs are not limited; otherwise the loop sleeps to
// the display's refresh rate (60 Hz when unknown) unless presenting already
// waits for the display.
int ChooseFrameRateLimit(const FrameRateRequest& request, bool swapWaitsForDisplay, int displayRefreshRate);

// Sleeps at the end of each frame so that frames begin at a steady rate. A
// loop that falls more than one frame behind starts its schedule again rather
// than running fast to catch up.
class FramePacer {
 public:
  using Clock = std::function<double()>;        // seconds, monotonic
  using Sleeper = std::function<void(double)>;  // sleeps this many seconds

  FramePacer();  // the steady clock and the thread's sleep
  FramePacer(Clock clock, Sleeper sleeper) : clock(std::move(clock)), sleeper(std::move(sleeper)) {}

  // Ends a frame at framesPerSecond; 0 or less returns at once.
  void EndFrame(int framesPerSecond);

 private:
  Clock clock;
  Sleeper sleeper;
  double nextFrameStart = -1.0;
};
