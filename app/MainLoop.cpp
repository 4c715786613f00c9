#include "app/MainLoop.h"

#include "app/FrameClock.h"
#include "app/Game.h"
#include "engine/platform/Platform.h"

namespace {

void Tick(const MainLoopSettings& settings) {
  g_frameClock.Advance(settings.fixedDt > 0.0f ? settings.fixedDt * 1000.0f : MeasureFrameLap());
  if (settings.services) {
    settings.services->UpdateMusic();
    settings.services->UpdateSound();
  }
  ++g_frameCounter;
  if (g_game) g_game->Update();
}

}  // namespace

uint32_t RunMainLoop(Platform& platform, const MainLoopSettings& settings) {
  uint32_t frames = 0;
  bool quitRequested = false;
  while (true) {
    // 1. Window messages.
    if (platform.PumpMessages()) quitRequested = true;
    // 2. Clock, sound services and the game's update.
    Tick(settings);
    // 3-4. Draw at the client size.
    const WindowSize size = platform.GetClientSize();
    if (g_game) g_game->DrawFrame(platform, size.width, size.height);
    if (settings.services) settings.services->AfterFrameDrawn();
    ++frames;
    const bool lastCountedFrame = settings.maxFrames != 0 && frames >= settings.maxFrames;
    if (lastCountedFrame && settings.capture) settings.capture->CaptureFrame(platform, size.width, size.height);
    if (g_game && !g_game->screenshotRequest.empty()) {
      if (settings.capture)
        settings.capture->CaptureFrameTo(platform, size.width, size.height, g_game->screenshotRequest);
      g_game->screenshotRequest.clear();
    }
    // 5. Present.
    platform.SwapBuffers();
    if (frames == 1 && settings.afterFirstPresent) settings.afterFirstPresent();
    // 6. Quit after this frame?
    if (quitRequested || lastCountedFrame || (g_game && g_game->quit)) break;
    if (settings.pacer) {
      settings.pacer->EndFrame(
          ChooseFrameRateLimit(settings.frameRate, platform.SwapWaitsForDisplay(), platform.DisplayRefreshRate()));
    }
  }
  return frames;
}
