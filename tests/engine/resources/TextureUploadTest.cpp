#include <gtest/gtest.h>

#include <GL/glew.h>
#include <png.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceLoaders.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

// Textures uploaded through a live render system, their GL state read back.
class TextureUploadTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    window = std::make_unique<GlTestWindow>(16, 16);
    if (window->Ready()) {
      renderer = std::make_unique<RenderSystem>();
      if (!renderer->Init()) renderer.reset();
    }
    if (!renderer && !getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(renderer) << "no OpenGL context: " << window->Error();
    registry().SetRenderSystem(renderer.get());
  }
  void TearDown() override {
    ResourceTest::TearDown();
    if (renderer) renderer->Shutdown();
    renderer.reset();
    window.reset();
  }
  CResourceTexture* MakeTexture(const std::string& name, uint32_t width, uint32_t height, Bytes rgba = Bytes()) {
    PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = PNG_COLOR_TYPE_RGBA;
    fixture.rows = rgba.empty() ? Bytes(size_t(width) * height * 4, 128) : std::move(rgba);
    const Bytes png = EncodePng(fixture);
    Write("textures/" + name + ".png", std::string(png.begin(), png.end()));
    LoadTextureFile(("textures/" + name + ".png").c_str());
    CResourceTexture* texture = registry().Textures()->FindTyped(name.c_str());
    texture->m_clampToEdge = false;
    texture->m_generateMipMaps = true;
    return texture;
  }
  struct GlState {
    GLint wrapS = 0, wrapT = 0, minFilter = 0, width = 0, height = 0;
  };
  // Every level of a texture as RGBA bytes, level 0 first.
  static std::vector<Bytes> ReadLevels(uint32_t name) {
    std::vector<Bytes> levels;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (GLint level = 0;; ++level) {
      GLint width = 0, height = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
      if (width == 0 || height == 0) break;
      levels.emplace_back(size_t(width) * height * 4);
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
      if (width == 1 && height == 1) break;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    return levels;
  }
  static GlState Read(uint32_t name) {
    GlState state;
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &state.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &state.wrapT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &state.minFilter);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &state.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &state.height);
    return state;
  }

  std::unique_ptr<GlTestWindow> window;
  std::unique_ptr<RenderSystem> renderer;
};

TEST_F(TextureUploadTest, OddSizesAreAlwaysClampedWithoutMipMaps) {
  CResourceTexture* odd = MakeTexture("odd", 300, 200);
  CResourceTexture* square = MakeTexture("square", 64, 64);
  for (CResourceTexture* texture : {odd, square}) {
    texture->Load();
    texture->Upload();
    ASSERT_NE(texture->DeviceTexture(), 0u);
  }
  const GlState oddState = Read(odd->DeviceTexture());
  EXPECT_EQ(oddState.wrapS, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(oddState.wrapT, GL_CLAMP_TO_EDGE);
  EXPECT_EQ(oddState.minFilter, GL_LINEAR);
  EXPECT_EQ(oddState.width, 300);
  EXPECT_EQ(oddState.height, 200);
  const GlState squareState = Read(square->DeviceTexture());
  EXPECT_EQ(squareState.wrapS, GL_REPEAT);
  EXPECT_EQ(squareState.minFilter, GL_LINEAR_MIPMAP_NEAREST);
  for (CResourceTexture* texture : {odd, square}) {
    const uint32_t name = texture->DeviceTexture();
    texture->Unupload();
    EXPECT_EQ(texture->DeviceTexture(), 0u);
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
    texture->Unload();
  }
}

// The levels a mip-mapped texture brings from the CPU are the ones the device
// would have generated from its level 0, so it samples the same picture; so
// are those a loader thread prepared ahead of the upload.
TEST_F(TextureUploadTest, BuiltMipMapsEqualTheDevicesOwn) {
  Bytes rgba(64 * 32 * 4);
  uint32_t state = 12345;
  for (uint8_t& byte : rgba) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<uint8_t>(state >> 16);
  }
  const uint32_t generated =
      renderer->Device().CreateTexture(64, 32, 4, 32, false, rgba.data(), 1, false, MipMapSource::kDevice);
  ASSERT_NE(generated, 0u);
  const std::vector<Bytes> expected = ReadLevels(generated);
  for (const bool preparedAhead : {false, true}) {
    SCOPED_TRACE(preparedAhead ? "levels prepared on another thread" : "levels built at the upload");
    CResourceTexture* texture = MakeTexture(preparedAhead ? "noise_ahead" : "noise", 64, 32, rgba);
    texture->Load();
    if (preparedAhead) std::thread([texture] { texture->PrepareUpload(); }).join();
    EXPECT_EQ(texture->MipLevels(), preparedAhead ? 7 : 1);  // otherwise held until the upload: level 0 only
    texture->Upload();
    EXPECT_EQ(texture->MipLevels(), 7);
    EXPECT_FALSE(texture->HasPixels());
    ASSERT_NE(texture->DeviceTexture(), 0u);
    EXPECT_EQ(Read(texture->DeviceTexture()).minFilter, GL_LINEAR_MIPMAP_NEAREST);
    const std::vector<Bytes> built = ReadLevels(texture->DeviceTexture());
    ASSERT_EQ(built.size(), 7u);
    ASSERT_EQ(built.size(), expected.size());
    for (size_t level = 0; level < built.size(); ++level) EXPECT_EQ(built[level], expected[level]) << "level " << level;
    texture->Unupload();
    texture->Unload();
  }
  renderer->Device().DestroyTexture(generated);
}

TEST_F(TextureUploadTest, RawFiveFiveFiveOneKeepsItsLayoutOnTheDevice) {
  // Opaque red, then transparent blue: R5 G5 B5 A1 with red in the high bits, little-endian.
  Write("textures/raw/mark.5551", std::string("\x01\xf8\x3e\x00", 4));
  Write("resources/raw.params",
        "{\"CResourceTexture\": {\"mark\": {\"m_width\": \"2\", \"m_height\": \"1\", \"m_channels\": \"4\","
        " \"m_textureRawDataFilename\": \"textures/raw/mark.5551\"}}}");
  LoadDescriptionFile("resources/raw.params");
  CResourceTexture* mark = registry().Textures()->FindTyped("mark");
  mark->Load();
  mark->Upload();
  ASSERT_NE(mark->DeviceTexture(), 0u);
  glBindTexture(GL_TEXTURE_2D, mark->DeviceTexture());
  uint8_t pixels[8] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  EXPECT_EQ(std::vector<int>(pixels, pixels + 8), (std::vector<int>{255, 0, 0, 255, 0, 0, 255, 0}));
  mark->Unupload();
  mark->Unload();
}

}  // namespace
