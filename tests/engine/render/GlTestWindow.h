#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

class RenderSystem;
struct RenderContext;

// A hidden window with an OpenGL compatibility context for tests that read
// pixels back (Mesa's software renderer under Xvfb).
class GlTestWindow {
 public:
  GlTestWindow(int width, int height);
  ~GlTestWindow();
  GlTestWindow(const GlTestWindow&) = delete;
  GlTestWindow& operator=(const GlTestWindow&) = delete;

  bool Ready() const { return context != nullptr; }
  const char* Error() const { return error; }

 private:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  const char* error = "";
};

struct PixelRgb {
  uint8_t r, g, b;
};

// Clears the window's framebuffer to black, executes the sorted frame of context into
// it and reads the width x height pixels back, bottom row first.
std::vector<PixelRgb> DrawFrameAndReadBack(RenderSystem& render, RenderContext& context, int width, int height);
// Whether every channel of a and b differs by at most tolerance.
bool PixelsClose(PixelRgb a, PixelRgb b, int tolerance = 8);

// Checks the read-back picture against expected, which gives the colour a pixel
// should have and returns false for pixels not to compare (edges covered in part):
// every compared pixel matches (the first five that do not are reported), at least
// three quarters of the picture were compared, and GL reports no error.
void ExpectPicture(const std::vector<PixelRgb>& got, int width, int height,
                   const std::function<bool(int x, int y, PixelRgb& expected)>& expected);
