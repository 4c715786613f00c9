#include "platform/HeadlessPlatform.h"

#include <cstdio>
#include <cstdlib>

#include "core/LogSystem.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformListener.h"
#include "platform/TerminationSignals.h"

HeadlessPlatform::HeadlessPlatform() {
  SetDisplay({{1920, 1080, 4}, {1680, 1050, 4}, {1280, 720, 4}}, {1920, 1080}, {1920, 1080});
}

HeadlessPlatform::HeadlessPlatform(std::string errorFilePath) : HeadlessPlatform() {
  this->errorFilePath = std::move(errorFilePath);
}

void HeadlessPlatform::SetDisplay(std::vector<DisplayMode> displayModes, WindowSize desktop, WindowSize usable) {
  modes = std::move(displayModes);
  display.modes = modes.data();
  display.modeCount = static_cast<int>(modes.size());
  display.desktop = desktop;
  display.usable = usable;
}

void HeadlessPlatform::SetKeyHeld(int keyCode, bool held) {
  if (held)
    heldKeys.insert(keyCode);
  else
    heldKeys.erase(keyCode);
}

void HeadlessPlatform::ConnectPad(int padIndex, const GamepadReading& reading) {
  if (padIndex >= 0 && padIndex < 4) pads[padIndex] = reading;
}

void HeadlessPlatform::DisconnectPad(int padIndex) {
  if (padIndex >= 0 && padIndex < 4) pads[padIndex].reset();
}

void HeadlessPlatform::CreateGameWindow(const WindowSize* candidates) {
  const WindowSize windowed = FindBestWindowedResolution(candidates, display);
  windowedWidth = windowed.width;
  windowedHeight = windowed.height;
  isFullscreen = false;
  WindowSize fullscreen;
  if (FindBestFullScreenResolution(candidates, display, fullscreen)) {
    fullscreenWidth = fullscreen.width;
    fullscreenHeight = fullscreen.height;
  }
  windowCreated = true;
}

bool HeadlessPlatform::OpenUrl(const char* url) {
  if (!url) return false;
  openedUrls.emplace_back(url);
  return true;
}

bool HeadlessPlatform::SetFullscreen(bool wanted) {
  if (wanted != isFullscreen) {
    if (!SetDisplayMode(wanted)) return false;
    isFullscreen = wanted;
  }
  return true;
}

bool HeadlessPlatform::SetDisplayMode(bool on) {
  if (!on) {
    Log(kLogPlatform, kLogInfo, "Switching to desktop resolution...\n");
    Log(kLogPlatform, kLogInfo, "... succeeded\n");
    return true;
  }
  if (fullscreenWidth == 0 || fullscreenHeight == 0) {
    Log(kLogPlatform, kLogWarning, "Fullscreen mode not supported!\n");
    return false;
  }
  Log(kLogPlatform, kLogInfo, "Switching to %d x %d...\n", fullscreenWidth, fullscreenHeight);
  Log(kLogPlatform, kLogInfo, "... succeeded (clip: %d)\n", 1);
  return true;
}

void HeadlessPlatform::SetSwapInterval(int interval) {
  swapInterval = interval;
  Log(kLogPlatform, kLogInfo, "... wglSwapIntervalEXT not found\n");
}

WindowSize HeadlessPlatform::GetClientSize() const {
  return isFullscreen ? WindowSize{fullscreenWidth, fullscreenHeight} : WindowSize{windowedWidth, windowedHeight};
}

bool HeadlessPlatform::ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  // Every frame is cleared to opaque black and nothing else is drawn.
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

bool HeadlessPlatform::PumpMessages() {
  bool quit = false;
  while (!events.empty()) {
    const Event event = events.front();
    events.pop_front();
    if (event.type == Event::kClose) {
      listener->SystemEvent("Exit");
      quit = true;
      continue;
    }
    Deliver(event);
  }
  // A termination signal closes the run once, as the window's close would.
  if (const char* signalName = TerminationSignals::Received()) {
    if (!signalSeen) {
      Log(kLogPlatform, kLogInfo, "%s received: shutting down\n", signalName);
      listener->SystemEvent("Exit");
    }
    signalSeen = true;
    quit = true;
  }
  return quit;
}

void HeadlessPlatform::Deliver(const Event& event) {
  PlatformListener& target = *listener;
  const WindowSize client = GetClientSize();
  switch (event.type) {
    case Event::kPointerDown: target.PointerDown(0, event.x, event.y, client.width, client.height); break;
    case Event::kPointerMove: target.PointerMove(0, event.x, event.y, client.width, client.height); break;
    case Event::kPointerUp: target.PointerUp(0, event.x, event.y, client.width, client.height); break;
    case Event::kWheel: target.KeyEvent(kKeyEventWheel, event.code); break;
    case Event::kKeyDown: target.KeyDown(event.code); break;
    case Event::kKeyUp: target.KeyUp(event.code); break;
    case Event::kCharacter: typedText.OnCharacter(event.code, target); break;
    case Event::kSystem: target.SystemEvent(event.name.c_str()); break;
    case Event::kClose: break;
  }
}

bool HeadlessPlatform::ReadGamepad(int padIndex, GamepadReading& reading) {
  if (padIndex < 0 || padIndex >= 4 || !pads[padIndex]) return false;
  reading = *pads[padIndex];
  return true;
}

void HeadlessPlatform::FatalErrorMessage(const char* message) {
  ReportFatalError(FatalErrorText(message), errorFilePath.c_str());
  fflush(nullptr);
  std::_Exit(1);
}

void HeadlessPlatform::Shutdown() {
  isFullscreen = false;
  windowCreated = false;
}
