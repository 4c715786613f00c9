#include "platform/SdlPlatform.h"

#include <GL/glew.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/LogSystem.h"
#include "engine/image/PngDecoder.h"
#include "engine/platform/GlRequirements.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/PlatformListener.h"
#include "platform/SdlKeyCodes.h"
#include "platform/TerminationSignals.h"

namespace {

constexpr const char* kWindowTitle = "Voidglide";
constexpr int kGameCursorFirstId = 301;
constexpr int kGameCursorLastId = 399;

// Keys whose key-up went out with their typed character at the press.
bool KeyTypesCharacter(int keyCode) {
  return keyCode == kKeyEnter || keyCode == kKeyBackspace || keyCode == kKeyEscape || keyCode == kKeyTab ||
         keyCode == kKeySpace || (keyCode >= kKeyA && keyCode < kKeyA + 26) ||
         (keyCode >= kKey0 && keyCode < kKey0 + 10);
}

int16_t UpwardAxis(int16_t downward) { return downward == -32768 ? 32767 : static_cast<int16_t>(-downward); }

}  // namespace

SdlPlatform::SdlPlatform(std::string errorFilePath, std::string dataDir, bool showMessageBoxes)
    : errorFilePath(std::move(errorFilePath)), dataDir(std::move(dataDir)), showMessageBoxes(showMessageBoxes) {}

SdlPlatform::~SdlPlatform() { Shutdown(); }

void SdlPlatform::Init() {
  if (sdlStarted) return;
  // The OpenGL loader speaks GLX, so only the X11 driver will do (also through
  // XWayland); SDL's off-screen fallbacks would open no window at all. An
  // SDL_VIDEODRIVER set in the environment still wins.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  // SIGTERM and SIGINT are the program's own (TerminationSignals).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Log(kLogPlatform, kLogError, "SDL: %s\n", SDL_GetError());
    // The usual cause on Linux, named before the fatal message.
    Log(kLogPlatform, kLogError, "No X display: set DISPLAY or start under xvfb-run\n");
    FatalError("Unable to register window class");
  }
  sdlStarted = true;
}

void SdlPlatform::StartGameControllers() {
  if (!sdlStarted || controllersStarted) return;
  controllersStarted = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log(kLogPlatform, kLogWarning, "No game controllers: %s\n", SDL_GetError());
    return;
  }
  LoadControllerMappings();
}

void SdlPlatform::LoadControllerMappings() {
  if (controllerMappingFile.empty() || access(controllerMappingFile.c_str(), R_OK) != 0) return;
  const int added = SDL_GameControllerAddMappingsFromFile(controllerMappingFile.c_str());
  if (added < 0) {
    Log(kLogPlatform, kLogWarning, "Gamepad mappings '%s': %s\n", controllerMappingFile.c_str(), SDL_GetError());
    return;
  }
  Log(kLogPlatform, kLogInfo, "Gamepad mappings '%s': %d\n", controllerMappingFile.c_str(), added);
  // The environment's mappings, which SDL read at start, win over the file's.
  const char* environment = getenv("SDL_GAMECONTROLLERCONFIG");
  if (environment && environment[0])
    SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(environment, static_cast<int>(strlen(environment))), 1);
}

DisplayInfo SdlPlatform::QueryDisplay() {
  modes.clear();
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0)
      modes.push_back({mode.w, mode.h, static_cast<int>(SDL_BYTESPERPIXEL(mode.format))});
  }
  DisplayInfo display;
  display.modes = modes.data();
  display.modeCount = static_cast<int>(modes.size());
  SDL_DisplayMode desktop;
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) display.desktop = {desktop.w, desktop.h};
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    display.usable = {usable.w, usable.h};
  else
    display.usable = display.desktop;
  return display;
}

void SdlPlatform::CreateGameWindow(const WindowSize* candidates) {
  // 1. The window system.
  Init();
  // 2. The windowed size.
  const DisplayInfo display = QueryDisplay();
  const WindowSize windowed = FindBestWindowedResolution(candidates, display);
  windowedWidth = windowed.width;
  windowedHeight = windowed.height;
  // 3. The window, centred, with a double-buffered RGB pixel format and no depth.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                            windowedWidth, windowedHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    Log(kLogPlatform, kLogError, "SDL: %s\n", SDL_GetError());
    FatalError("Unable to create window");
  }
  // 4. The OpenGL context.
  context = SDL_GL_CreateContext(window);
  if (!context) {
    Log(kLogPlatform, kLogError, "SDL: %s\n", SDL_GetError());
    FatalError("Unable to create OpenGL context");
  }
  if (SDL_GL_MakeCurrent(window, context) != 0) FatalError("Unable to set OpenGL context");
  SetWindowIcon();
  // 5. The full-screen mode.
  isFullscreen = false;
  WindowSize fullscreen;
  if (FindBestFullScreenResolution(candidates, display, fullscreen)) {
    fullscreenWidth = fullscreen.width;
    fullscreenHeight = fullscreen.height;
  }
  // 6-7. The driver and its requirements.
  InitGlew();
  CheckRequirements();
  // 8. Without a window and its context the game cannot run.
  if (!window || !context) FatalError("Unable to create window (0x%x,0x%x)", window ? 1u : 0u, context ? 1u : 0u);
}

void SdlPlatform::SetWindowIcon() {
  // The desktop shows the installed icons; the window's own is for the task
  // switchers of a game started from its folder. Without it the window simply has none.
  const std::string path = dataDir + "icon.png";
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return;
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  for (size_t read; (read = fread(chunk, 1, sizeof(chunk), file)) > 0;) bytes.insert(bytes.end(), chunk, chunk + read);
  fclose(file);
  DecodedImage image;
  if (!DecodePng(bytes.data(), bytes.size(), path.c_str(), image) || image.channels != 4) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                         image.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void SdlPlatform::InitGlew() {
  const GLenum result = glewInit();
  if (result != GLEW_OK) FatalError("%s", reinterpret_cast<const char*>(glewGetErrorString(result)));
  GLint textureUnits = 0;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &textureUnits);
  Log(kLogPlatform, kLogInfo, "GLEW %s initialized\n", reinterpret_cast<const char*>(glewGetString(GLEW_VERSION)));
  Log(kLogPlatform, kLogInfo, "... VERSION_1_1 = %d\n", GLEW_VERSION_1_1 ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... VERSION_1_2 = %d\n", GLEW_VERSION_1_2 ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... VERSION_1_3 = %d\n", GLEW_VERSION_1_3 ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... VERSION_1_4 = %d\n", GLEW_VERSION_1_4 ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... VERSION_1_5 = %d\n", GLEW_VERSION_1_5 ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... GL_ARB_multitexture = %d\n", GLEW_ARB_multitexture ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... GL_ARB_texture_env_combine = %d\n", GLEW_ARB_texture_env_combine ? 1 : 0);
  Log(kLogPlatform, kLogInfo, "... GL_MAX_TEXTURE_UNITS = %d\n", textureUnits);
}

void SdlPlatform::CheckRequirements() {
  GlCapabilities caps;
  caps.multitexture = GLEW_ARB_multitexture;
  caps.textureEnvCombine = GLEW_ARB_texture_env_combine;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &caps.textureUnits);
  caps.version11 = GLEW_VERSION_1_1;
  caps.version12 = GLEW_VERSION_1_2;
  caps.version13 = GLEW_VERSION_1_3;
  caps.versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const std::string unmet = FindUnmetGlRequirement(caps);
  if (!unmet.empty()) FatalError("%s", unmet.c_str());
}

bool SdlPlatform::OpenUrl(const char* url) {
  if (!url || SDL_OpenURL(url) != 0) {
    Log(kLogPlatform, kLogWarning, "No handler opened the link: %s\n", url ? SDL_GetError() : "no link");
    return false;
  }
  return true;
}

bool SdlPlatform::SetFullscreen(bool wanted) {
  if (wanted && !isFullscreen) {
    if (!SetDisplayMode(true)) return false;
    ApplyWindowStyle(true, fullscreenWidth, fullscreenHeight);
    isFullscreen = true;
  } else if (!wanted && isFullscreen) {
    if (!SetDisplayMode(false)) return false;
    ApplyWindowStyle(false, windowedWidth, windowedHeight);
    isFullscreen = false;
  }
  return true;
}

bool SdlPlatform::SetDisplayMode(bool on) {
  if (!window) return false;
  if (!on) {
    Log(kLogPlatform, kLogInfo, "Switching to desktop resolution...\n");
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowMouseGrab(window, SDL_FALSE);
    Log(kLogPlatform, kLogInfo, "... succeeded\n");
    return true;
  }
  if (fullscreenWidth == 0 || fullscreenHeight == 0) {
    Log(kLogPlatform, kLogWarning, "Fullscreen mode not supported!\n");
    return false;
  }
  Log(kLogPlatform, kLogInfo, "Switching to %d x %d...\n", fullscreenWidth, fullscreenHeight);
  // A hidden window can neither fill the screen nor confine the cursor.
  SDL_ShowWindow(window);
  // Without a window manager (a bare X server) nothing resizes the window for
  // full screen, so give it the mode's size and place it at the origin first.
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, 0, 0);
  SDL_SetWindowSize(window, fullscreenWidth, fullscreenHeight);
  SDL_DisplayMode mode = {};
  mode.w = fullscreenWidth;
  mode.h = fullscreenHeight;
  if (SDL_SetWindowDisplayMode(window, &mode) != 0 || SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    Log(kLogPlatform, kLogWarning, "... failed\n");
    Log(kLogPlatform, kLogDetailWarning, "SDL: %s\n", SDL_GetError());
    return false;
  }
  // The confinement takes effect whenever the window has the focus.
  SDL_SetWindowMouseGrab(window, SDL_TRUE);
  Log(kLogPlatform, kLogInfo, "... succeeded (clip: %d)\n", SDL_GetWindowMouseGrab(window) ? 1 : 0);
  return true;
}

void SdlPlatform::ApplyWindowStyle(bool fullscreen, int width, int height) {
  if (!fullscreen) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, width, height);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0));
  }
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
}

void SdlPlatform::OnActivate(bool active) {
  if (!isFullscreen) return;
  if (active) {
    SetDisplayMode(true);
    SDL_RestoreWindow(window);
    SDL_SetWindowPosition(window, 0, 0);
  } else {
    SetDisplayMode(false);
    SDL_MinimizeWindow(window);
  }
}

void SdlPlatform::SetSwapInterval(int interval) {
  swapWaits = false;
  if (SDL_GL_SetSwapInterval(interval) == 0) {
    Log(kLogPlatform, kLogInfo, "... wglSwapIntervalEXT = %d\n", interval);
    swapWaits = interval != 0;
  } else {
    Log(kLogPlatform, kLogInfo, "... wglSwapIntervalEXT not found\n");
  }
  SDL_DisplayMode mode;
  const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
  refreshRate = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 ? mode.refresh_rate : 0;
  Log(kLogPlatform, kLogInfo, "... refresh rate: %d Hz%s\n", refreshRate,
      swapWaits ? "" : " (the swap does not wait for the display)");
}

WindowSize SdlPlatform::GetClientSize() const {
  return isFullscreen ? WindowSize{fullscreenWidth, fullscreenHeight} : WindowSize{windowedWidth, windowedHeight};
}

void SdlPlatform::Show() {
  if (!window) return;
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  SDL_StartTextInput();
}

void SdlPlatform::SetCursorById(int id) {
  SDL_Cursor* wanted = nullptr;
  if (id >= kGameCursorFirstId && id <= kGameCursorLastId) {
    char path[512];
    snprintf(path, sizeof(path), "%scursors/%d.bmp", dataDir.c_str(), id);
    if (SDL_Surface* image = SDL_LoadBMP(path)) {
      wanted = SDL_CreateColorCursor(image, 15, 15);
      SDL_FreeSurface(image);
    }
  }
  if (!wanted) wanted = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (!wanted) return;
  SDL_SetCursor(wanted);
  if (cursor) SDL_FreeCursor(cursor);
  cursor = wanted;
  SDL_ShowCursor(SDL_ENABLE);
}

void SdlPlatform::ClearColorBuffer(float red, float green, float blue, float alpha) {
  if (!context) return;
  // The whole window, also the borders around a letterboxed view: the previous
  // frame leaves the scissor test on around its viewport.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(red, green, blue, alpha);
  glClear(GL_COLOR_BUFFER_BIT);
}

void SdlPlatform::SwapBuffers() {
  if (window) SDL_GL_SwapWindow(window);
}

bool SdlPlatform::ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) {
  if (!context || width <= 0 || height <= 0) return false;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> bottomUp(rowBytes * height);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    std::copy_n(bottomUp.data() + rowBytes * (height - 1 - y), rowBytes, rgba.data() + rowBytes * y);
  }
  return true;
}

bool SdlPlatform::PumpMessages() {
  bool quit = false;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // Closing the window: "Exit" once, then the loop ends.
      SendExitOnce();
      quit = true;
      continue;
    }
    HandleEvent(event);
  }
  if (const char* signalName = TerminationSignals::Received()) {
    if (!exitSent) Log(kLogPlatform, kLogInfo, "%s received: shutting down\n", signalName);
    SendExitOnce();
    quit = true;
  }
  return quit;
}

void SdlPlatform::SendExitOnce() {
  if (!exitSent) listener->SystemEvent("Exit");
  exitSent = true;
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  PlatformListener& target = *listener;
  const WindowSize client = GetClientSize();
  switch (event.type) {
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_MOUSEMOTION:
      mouseX = static_cast<float>(event.motion.x);
      mouseY = static_cast<float>(event.motion.y);
      target.PointerMove(0, mouseX, mouseY, client.width, client.height);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      SDL_CaptureMouse(SDL_TRUE);
      mouseX = static_cast<float>(event.button.x);
      mouseY = static_cast<float>(event.button.y);
      target.PointerDown(0, mouseX, mouseY, client.width, client.height);
      mouseButtonHeld = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.button != SDL_BUTTON_LEFT) break;
      SDL_CaptureMouse(SDL_FALSE);
      mouseX = static_cast<float>(event.button.x);
      mouseY = static_cast<float>(event.button.y);
      target.PointerUp(0, mouseX, mouseY, client.width, client.height);
      mouseButtonHeld = false;
      break;
    case SDL_MOUSEWHEEL: {
      const int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      if (delta != 0) target.KeyEvent(kKeyEventWheel, delta > 0 ? 1 : 0);
      break;
    }
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_KEYUP: HandleKeyUp(event.key); break;
    case SDL_TEXTINPUT: HandleText(event.text.text); break;
    case SDL_CONTROLLERDEVICEADDED: AddController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: RemoveController(event.cdevice.which); break;
    default: break;
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& event) {
  PlatformListener& target = *listener;
  switch (event.event) {
    case SDL_WINDOWEVENT_RESTORED: target.SystemEvent("Restore"); break;
    case SDL_WINDOWEVENT_MINIMIZED: target.SystemEvent("Minimize"); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      OnActivate(true);
      target.SystemEvent("Focus");
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      OnActivate(false);
      target.SystemEvent("FocusLost");
      break;
    default: break;
  }
}

void SdlPlatform::HandleKeyDown(const SDL_KeyboardEvent& event) {
  PlatformListener& target = *listener;
  const SDL_Scancode scancode = event.keysym.scancode;
  const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && (event.keysym.mod & KMOD_ALT)) {
    if (!event.repeat) {
      SetFullscreen(!isFullscreen);
      target.SystemEvent("FullScreen");
    }
    return;
  }
  const int keyCode = KeyCodeFromScancode(scancode);
  if (keyCode != 0) target.KeyDown(keyCode);
  // The control characters that arrive as no text of their own.
  if (keyCode == kKeyEnter || keyCode == kKeyBackspace || keyCode == kKeyEscape || keyCode == kKeyTab) {
    typedText.OnCharacter(keyCode, target);
  }
}

void SdlPlatform::HandleKeyUp(const SDL_KeyboardEvent& event) {
  PlatformListener& target = *listener;
  const int keyCode = KeyCodeFromScancode(event.keysym.scancode);
  if (keyCode == 0) return;
  if (KeyTypesCharacter(keyCode))
    target.KeyReleased(keyCode);
  else
    target.KeyUp(keyCode);
}

void SdlPlatform::HandleText(const char* utf8) {
  PlatformListener& target = *listener;
  // Only ASCII can be typed into the game's texts; other characters are ignored.
  for (const unsigned char* c = reinterpret_cast<const unsigned char*>(utf8); *c; ++c) {
    if (*c < 0x80) typedText.OnCharacter(*c, target);
  }
}

bool SdlPlatform::IsKeyHeld(int keyCode) const {
  if (!window || SDL_GetKeyboardFocus() != window) return false;
  int count = 0;
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (keys[scancode] && KeyCodeFromScancode(static_cast<SDL_Scancode>(scancode)) == keyCode) return true;
  }
  return false;
}

void SdlPlatform::AddController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  int freeSlot = -1;
  for (int slot = 0; slot < kMaxPads; ++slot) {
    if (pads[slot] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[slot])) == id) return;
    if (!pads[slot] && freeSlot < 0) freeSlot = slot;
  }
  if (freeSlot < 0) return;
  pads[freeSlot] = SDL_GameControllerOpen(deviceIndex);
  if (pads[freeSlot]) Log(kLogPlatform, kLogInfo, "Gamepad %d: %s\n", freeSlot, SDL_GameControllerName(pads[freeSlot]));
}

void SdlPlatform::RemoveController(SDL_JoystickID instanceId) {
  for (SDL_GameController*& pad : pads) {
    if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == instanceId) {
      SDL_GameControllerClose(pad);
      pad = nullptr;
    }
  }
}

bool SdlPlatform::ReadGamepad(int padIndex, GamepadReading& reading) {
  if (padIndex < 0 || padIndex >= kMaxPads) return false;
  SDL_GameController* pad = pads[padIndex];
  if (!pad || !SDL_GameControllerGetAttached(pad)) return false;
  const auto axis = [pad](SDL_GameControllerAxis which) { return SDL_GameControllerGetAxis(pad, which); };
  const auto trigger = [&](SDL_GameControllerAxis which) {
    const int value = axis(which);
    return static_cast<uint8_t>(value <= 0 ? 0 : value * 255 / 32767);
  };
  const auto button = [pad](SDL_GameControllerButton which, uint16_t bit) {
    return SDL_GameControllerGetButton(pad, which) ? bit : uint16_t{0};
  };
  reading.leftStickX = axis(SDL_CONTROLLER_AXIS_LEFTX);
  reading.leftStickY = UpwardAxis(axis(SDL_CONTROLLER_AXIS_LEFTY));
  reading.rightStickX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
  reading.rightStickY = UpwardAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY));
  reading.leftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  reading.rightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
  reading.buttons =
      button(SDL_CONTROLLER_BUTTON_DPAD_UP, kPadUpBit) | button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDownBit) |
      button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadLeftBit) | button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadRightBit) |
      button(SDL_CONTROLLER_BUTTON_START, kPadStartBit) | button(SDL_CONTROLLER_BUTTON_BACK, kPadBackBit) |
      button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulderBit) |
      button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulderBit) | button(SDL_CONTROLLER_BUTTON_A, kPadABit) |
      button(SDL_CONTROLLER_BUTTON_B, kPadBBit) | button(SDL_CONTROLLER_BUTTON_X, kPadXBit) |
      button(SDL_CONTROLLER_BUTTON_Y, kPadYBit);
  return true;
}

void SdlPlatform::FatalErrorMessage(const char* message) {
  const std::string text = FatalErrorText(message);
  // The file is written before the box so that it exists even when nobody closes the box.
  ReportFatalError(text, errorFilePath.c_str());
  if (showMessageBoxes && sdlStarted)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowTitle, text.c_str(), window);
  fflush(nullptr);
  std::_Exit(1);
}

void SdlPlatform::Shutdown() {
  if (window && isFullscreen) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowMouseGrab(window, SDL_FALSE);
    isFullscreen = false;
  }
  for (SDL_GameController*& pad : pads) {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  if (cursor) SDL_FreeCursor(cursor);
  cursor = nullptr;
  if (context) SDL_GL_DeleteContext(context);
  context = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  if (sdlStarted) SDL_Quit();
  sdlStarted = false;
  controllersStarted = false;
}
