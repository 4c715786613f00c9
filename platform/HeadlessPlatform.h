#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformListener.h"
#include "engine/platform/TypedText.h"

// A platform without a window: the display and its modes, the input events,
// the held keys and the pads are scripted; drawing only counts frames.
class HeadlessPlatform : public Platform {
 public:
  struct Event {
    enum Type { kPointerDown, kPointerMove, kPointerUp, kWheel, kKeyDown, kKeyUp, kCharacter, kSystem, kClose };
    Type type;
    float x = 0.0f;
    float y = 0.0f;
    int code = 0;      // key code, character, or wheel direction (1 up, 0 down)
    std::string name;  // system event name
  };

  // A 1920x1080 desktop offering 1920x1080, 1680x1050 and 1280x720 at 32 bits.
  HeadlessPlatform();
  explicit HeadlessPlatform(std::string errorFilePath);

  void SetDisplay(std::vector<DisplayMode> displayModes, WindowSize desktop, WindowSize usable);
  void QueueEvent(Event event) { events.push_back(std::move(event)); }
  void SetKeyHeld(int keyCode, bool held);
  void SetFocus(bool focused) { hasFocus = focused; }
  void ConnectPad(int padIndex, const GamepadReading& reading);
  void DisconnectPad(int padIndex);

  int SwapCount() const { return swapCount; }
  int ClearCount() const { return clearCount; }
  bool WindowCreated() const { return windowCreated; }
  bool Shown() const { return shown; }
  int SwapInterval() const { return swapInterval; }
  const std::string& TypedSoFar() const { return typedText.Text(); }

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
  // Records the link instead of opening it.
  bool OpenUrl(const char* url) override;
  const std::vector<std::string>& OpenedUrls() const { return openedUrls; }
  bool HasGraphicsContext() const override { return false; }
  void Show() override { shown = true; }
  void SetCursorById(int id) override { cursorId = id; }
  void ClearColorBuffer(float, float, float, float) override { ++clearCount; }
  void SwapBuffers() override { ++swapCount; }
  bool ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) override;
  bool PumpMessages() override;
  bool IsKeyHeld(int keyCode) const override { return hasFocus && heldKeys.count(keyCode) != 0; }
  bool ReadGamepad(int padIndex, GamepadReading& reading) override;
  [[noreturn]] void FatalErrorMessage(const char* message) override;
  void Shutdown() override;

 private:
  void Deliver(const Event& event);

  std::string errorFilePath = "error.txt";
  std::vector<DisplayMode> modes;
  DisplayInfo display;
  std::deque<Event> events;
  std::set<int> heldKeys;
  std::optional<GamepadReading> pads[4];
  TypedText typedText;
  PlatformListener* listener = &NullPlatformListener::Instance();  // never null
  bool hasFocus = true;
  bool signalSeen = false;
  bool windowCreated = false;
  bool shown = false;
  bool isFullscreen = false;
  std::vector<std::string> openedUrls;
  int windowedWidth = 0;
  int windowedHeight = 0;
  int fullscreenWidth = 0;
  int fullscreenHeight = 0;
  int swapInterval = -1;
  int cursorId = -1;
  int swapCount = 0;
  int clearCount = 0;
};
