#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Gamepad.h"
#include "engine/platform/ResolutionSearch.h"

class PlatformListener;

// The window system as the game sees it: one window with an OpenGL 1.3
// context, its sizes and display modes, the message pump, cursors, the key
// state, raw gamepad readings and the fatal-error exit.
class Platform {
 public:
  static constexpr int kArrowCursor = 0;
  static constexpr int kGameCursor = 301;  // the game's own pointer, over a level

  virtual ~Platform() = default;

  // Receives the events of the message pump; null drops them (no game yet).
  virtual void SetListener(PlatformListener* listener) = 0;

  // Creates the window and the OpenGL context for the candidate list (ending
  // with 0x0) and checks the driver's requirements. Fails only through FatalError.
  virtual void CreateGameWindow(const WindowSize* candidates) = 0;
  // Switches between the full-screen mode and the windowed size; false when the switch failed.
  virtual bool SetFullscreen(bool wanted) = 0;
  // Switches the display to the full-screen mode (on) or back to the desktop (off).
  virtual bool SetDisplayMode(bool on) = 0;
  virtual void SetSwapInterval(int interval) = 0;
  // True when presenting a frame waits for the display (a swap interval other
  // than 0 was set); the main loop then needs no frame limiter of its own.
  virtual bool SwapWaitsForDisplay() const { return false; }
  // The display's refresh rate in Hz; 0 when unknown.
  virtual int DisplayRefreshRate() const { return 0; }
  // The full-screen mode size in full screen, else the windowed client size.
  virtual WindowSize GetClientSize() const = 0;
  virtual bool IsFullscreen() const = 0;
  // True when an OpenGL context is current (false for the headless platform).
  virtual bool HasGraphicsContext() const = 0;
  // Shows the window, brings it to the foreground and gives it the keyboard focus.
  virtual void Show() = 0;
  // Hands url to the desktop's handler for its scheme (a "mailto:" link opens
  // the mail program); false when no handler took it.
  virtual bool OpenUrl(const char* url) = 0;
  // 301..399: the game's own cursor when its image exists; anything else: the arrow.
  virtual void SetCursorById(int id) = 0;

  // Clears the back buffer to one colour (components 0..1).
  virtual void ClearColorBuffer(float red, float green, float blue, float alpha) = 0;
  virtual void SwapBuffers() = 0;
  // Reads the back buffer's client area as rows of RGBA, top row first.
  virtual bool ReadBackBuffer(int width, int height, std::vector<uint8_t>& rgba) = 0;

  // Delivers every waiting event to the listener; true when the quit message arrived.
  virtual bool PumpMessages() = 0;

  // True while the window has the keyboard focus and the key is down now.
  virtual bool IsKeyHeld(int keyCode) const = 0;
  // Raw state of pad 0..3; false when no pad answers at that index.
  virtual bool ReadGamepad(int padIndex, GamepadReading& reading) = 0;
  // Starts looking for game controllers (the pads connected already are
  // announced by the next messages). The program calls it once its first frame
  // is on the screen, which waits for nothing a pad gives; nothing by default.
  virtual void StartGameControllers() {}

  // Logs the message with the video-driver advice, tells the player, writes
  // "error.txt" and ends the process with exit code 1.
  [[noreturn]] virtual void FatalErrorMessage(const char* message) = 0;
  [[noreturn]] void FatalError(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Restores the desktop mode and releases the context and the window.
  virtual void Shutdown() = 0;
};

// The full text of a fatal error: the message and the video-driver advice.
std::string FatalErrorText(const char* message);
// Logs the text and writes "Error: <text>" to the error file (replacing an older one).
void ReportFatalError(const std::string& text, const char* errorFilePath);
