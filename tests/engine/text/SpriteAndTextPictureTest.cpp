#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/RenderList.h"
#include "engine/sprites/EntitySprite.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/engine/text/TextTestSupport.h"

namespace {
constexpr int kWidth = 128;
constexpr int kHeight = 64;

// A sprite and a line of text drawn through the real path into a hidden
// window, compared with the picture their geometry should give.
class SpriteAndTextPicture : public TextTest {
 protected:
  static void SetUpTestSuite() { window = std::make_unique<GlTestWindow>(kWidth, kHeight); }
  static void TearDownTestSuite() { window.reset(); }

  void SetUp() override {
    // Without a display there is nothing to draw into; with one, a missing context is a fault.
    const bool drawable = window->Ready() && render.Init();
    if (!drawable && !getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(drawable) << "no OpenGL context: " << window->Error();
    TextTest::SetUp();
    started = true;
  }
  void TearDown() override {
    if (started) TextTest::TearDown();
  }

  bool started = false;

  static std::unique_ptr<GlTestWindow> window;
};
std::unique_ptr<GlTestWindow> SpriteAndTextPicture::window;

// A 32 x 8 atlas: red in columns 0..7, green in 16..23, transparent elsewhere.
std::vector<uint8_t> AtlasPixels() {
  std::vector<uint8_t> pixels(32 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      uint8_t* p = &pixels[static_cast<size_t>((y * 32 + x) * 4)];
      if (x < 8) p[0] = p[3] = 255;
      if (x >= 16 && x < 24) p[1] = p[3] = 255;
    }
  return pixels;
}

TEST_F(SpriteAndTextPicture, SpriteAndLineOfTextMatchTheirExpectedPicture) {
  const std::vector<uint8_t> atlas = AtlasPixels();
  SpriteImage page;
  page.name = "atlas";
  page.texture = 1;
  page.textureWidth = 32;
  page.textureHeight = 8;

  // The sprite: the 6 x 6 red region at (1, 1), centred at (-30, 0) and four times its size.
  SpriteImage red = page;
  red.minX = red.minY = 1;
  red.width = red.height = red.sourceWidth = red.sourceHeight = 6;
  CEntitySprite* sprite = Add<CEntitySprite>(nullptr);
  sprite->m_diffuseSprite.Set(MakeSprite(red, &atlas));
  sprite->m_origin = {0.5f, 0.5f};
  sprite->m_position = {-30, 0};
  sprite->m_scale = {4, 4};

  // The text: "aaa" with a 6 x 6 green glyph advancing 8, line height 8, twice its size at (20, 0).
  data.Write("fonts/picture.fnt", BuildFontFile(8, {{'a', 17, 1, 6, 6, 0, 0, 8}}));
  CResourceFont glyphs;
  glyphs.m_fntRawDataFilename.Set("fonts/picture.fnt");
  glyphs.Load();
  SpriteImage whole = page;
  whole.width = whole.sourceWidth = 32;
  whole.height = whole.sourceHeight = 8;
  glyphs.m_sprite.Set(MakeSprite(whole, &atlas));
  CEntityText* text = Add<CEntityText>(nullptr);
  text->m_font.Set(&glyphs);
  text->m_string.Set("aaa");
  text->m_position = {20, 0};
  text->m_scale = {2, 2};

  render.Recorder().BeginFrame(context, kWidth, kHeight);
  EXPECT_EQ(RenderEntityTree(Root(), Rect(-64, -32, 64, 32), DrawContext{&render, &context, 1}), 2u);
  render.Recorder().SortAndMergeSlots(context);
  const std::vector<PixelRgb> got = DrawFrameAndReadBack(render, context, kWidth, kHeight);
  glyphs.m_sprite.Set(nullptr);

  // Expected, in window pixels (origin at the centre, y up): the sprite covers
  // x 22..46, y 20..44; the glyphs x 60..72, 76..88, 92..104 and y 28..40.
  struct Box {
    int x0, y0, x1, y1;
    PixelRgb color;
  };
  const Box boxes[] = {
      {22, 20, 46, 44, {255, 0, 0}},
      {60, 28, 72, 40, {0, 255, 0}},
      {76, 28, 88, 40, {0, 255, 0}},
      {92, 28, 104, 40, {0, 255, 0}},
  };
  ExpectPicture(got, kWidth, kHeight, [&](int x, int y, PixelRgb& expected) {
    for (const Box& box : boxes) {
      const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
      const bool near = x >= box.x0 - 1 && x <= box.x1 && y >= box.y0 - 1 && y <= box.y1;
      if (inside) expected = box.color;
      // Pixels on a box's border may be covered in part: they are not compared.
      if (near && !(x > box.x0 && x < box.x1 - 1 && y > box.y0 && y < box.y1 - 1)) return false;
    }
    return true;
  });
}

}  // namespace
