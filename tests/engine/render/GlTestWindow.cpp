#include "tests/engine/render/GlTestWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/RenderSystem.h"

GlTestWindow::GlTestWindow(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window = SDL_CreateWindow("render test", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) {
    error = SDL_GetError();
    return;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) error = SDL_GetError();
}

GlTestWindow::~GlTestWindow() {
  if (context) SDL_GL_DeleteContext(context);
  if (window) SDL_DestroyWindow(window);
  // SDL_Quit is left out on purpose: it unloads the GL driver, whose few
  // process-lifetime allocations would then show as leaks without a module name.
}

std::vector<PixelRgb> DrawFrameAndReadBack(RenderSystem& render, RenderContext& context, int width, int height) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  render.Device().ExecuteFrame(context, 0, width, height);
  std::vector<PixelRgb> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

bool PixelsClose(PixelRgb a, PixelRgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void ExpectPicture(const std::vector<PixelRgb>& got, int width, int height,
                   const std::function<bool(int x, int y, PixelRgb& expected)>& expected) {
  int compared = 0, wrong = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      PixelRgb want{0, 0, 0};
      if (!expected(x, y, want)) continue;
      ++compared;
      const PixelRgb& p = got[static_cast<size_t>(y * width + x)];
      if (!PixelsClose(p, want) && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(compared, width * height * 3 / 4);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
