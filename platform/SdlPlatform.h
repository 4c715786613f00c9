#pragma once

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformListener.h"
#include "engine/platform/TypedText.h"

// The platform on SDL2: one window with an OpenGL compatibility context
// (through GLEW), display modes, the message pump, game controllers as pads 0..3.
class SdlPlatform : public Platform {
 public:
  static constexpr int kMaxPads = 4;

  // errorFilePath: where FatalError writes "error.txt". dataDir holds the
  // game's cursor image. showMessageBoxes is false for unattended runs.
  SdlPlatform(std::string errorFilePath, std::string dataDir, bool showMessageBoxes);
  ~SdlPlatform() override;

  // A gamecontrollerdb.txt file loaded, when it exists, as the controllers start.
  void SetControllerMappingFile(std::string path) { controllerMappingFile = std::move(path); }
  // Starts SDL's video part; fails through FatalError.
  void Init();
  // SDL's controller part and the mapping file (once; after Init).
  void StartGameControllers() override;

  // A null listener drops every event.
  void SetListener(PlatformListener* newListener) override {
    listener = newListener ? newListener : &NullPlatformListener::Instance();
  }
  void CreateGameWindow(const WindowSize* candidates) override;
  bool SetFullscreen(bool wanted) override;
  bool SetDisplayMode(bool on) override;
  void SetSwapInterval(int interval) override;
  WindowSize GetClientSize() const override;
  bool IsFullscreen() const override { return isFullscreen; }
  bool OpenUrl(const char* url) override;
  bool SwapWaitsForDisplay() const override { return swapWaits; }
  int DisplayRefreshRate() const override { return refreshRate; }
  bool HasGraphicsContext() const override { return context != nullptr; }
  void Show() override;
  void SetCursorById(int id) override;
  void ClearColorBuffer(float red, float green, float blue, float alpha) override;
  void SwapBuffers() override;
  bool ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) override;
  bool PumpMessages() override;
  bool IsKeyHeld(int keyCode) const override;
  bool ReadGamepad(int padIndex, GamepadReading& reading) override;
  [[noreturn]] void FatalErrorMessage(const char* message) override;
  void Shutdown() override;

 private:
  DisplayInfo QueryDisplay();
  void SetWindowIcon();
  void InitGlew();
  void CheckRequirements();
  void ApplyWindowStyle(bool fullscreen, int width, int height);
  void OnActivate(bool active);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event);
  void HandleKeyUp(const SDL_KeyboardEvent& event);
  void HandleText(const char* utf8);
  void LoadControllerMappings();
  void SendExitOnce();
  void AddController(int deviceIndex);
  void RemoveController(SDL_JoystickID instanceId);

  std::string errorFilePath;
  std::string dataDir;
  bool showMessageBoxes;
  std::string controllerMappingFile;
  bool swapWaits = false;
  int refreshRate = 0;
  bool sdlStarted = false;
  bool controllersStarted = false;
  int windowedWidth = 0;
  int windowedHeight = 0;
  int fullscreenWidth = 0;
  int fullscreenHeight = 0;
  bool isFullscreen = false;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  SDL_Cursor* cursor = nullptr;
  std::vector<DisplayMode> modes;
  TypedText typedText;
  float mouseX = 0.0f;
  float mouseY = 0.0f;
  bool mouseButtonHeld = false;
  bool exitSent = false;
  SDL_GameController* pads[kMaxPads] = {};
  PlatformListener* listener = &NullPlatformListener::Instance();  // never null
};
