#include "app/FramePacer.h"

#include <chrono>
#include <thread>

namespace {

constexpr int kFallbackRefreshRate = 60;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

int ChooseFrameRateLimit(const FrameRateRequest& request, bool swapWaitsForDisplay, int displayRefreshRate) {
  if (request.fps >= 0) return request.fps;
  if (request.automatedRun || swapWaitsForDisplay) return 0;
  return displayRefreshRate > 0 ? displayRefreshRate : kFallbackRefreshRate;
}

FramePacer::FramePacer() : clock(SteadySeconds), sleeper(SleepSeconds) {}

void FramePacer::EndFrame(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    nextFrameStart = -1.0;
    return;
  }
  const double period = 1.0 / framesPerSecond;
  const double now = clock();
  // nextFrameStart: when the coming frame is due.
  if (nextFrameStart < 0.0 || now - nextFrameStart > period) nextFrameStart = now;
  if (nextFrameStart > now) sleeper(nextFrameStart - now);
  nextFrameStart += period;
}
