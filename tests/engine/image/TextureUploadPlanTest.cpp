#include <gtest/gtest.h>

#include <GL/glew.h>

#include "engine/image/TextureUploadPlan.h"

namespace {

DecodedImage Image(int32_t width, int32_t height, int32_t channels, int32_t bits,
                   PixelLayout layout = PixelLayout::kBytes) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.bitsPerPixel = bits;
  image.layout = layout;
  image.pixels.resize(size_t(width) * height * bits / 8);
  return image;
}

}  // namespace

TEST(TextureUploadPlanTest, NonPowerOfTwoIsAlwaysClampedWithoutMipMaps) {
  for (bool clamp : {false, true})
    for (bool mipMaps : {false, true}) {
      TextureUploadPlan plan;
      ASSERT_TRUE(PlanTextureUpload(Image(300, 200, 4, 32), {clamp, mipMaps, false}, plan));
      EXPECT_FALSE(plan.powerOfTwo);
      EXPECT_TRUE(plan.clampToEdge);
      EXPECT_EQ(plan.wrap, uint32_t(GL_CLAMP_TO_EDGE));
      EXPECT_FALSE(plan.mipMapped);
      EXPECT_EQ(plan.minFilter, uint32_t(GL_LINEAR));
      EXPECT_EQ(plan.magFilter, uint32_t(GL_LINEAR));
    }
}

TEST(TextureUploadPlanTest, PowerOfTwoFollowsTheTextureSwitches) {
  TextureUploadPlan plan;
  ASSERT_TRUE(PlanTextureUpload(Image(256, 64, 3, 24), {false, true, false}, plan));
  EXPECT_TRUE(plan.powerOfTwo);
  EXPECT_EQ(plan.wrap, uint32_t(GL_REPEAT));
  EXPECT_TRUE(plan.mipMapped);
  EXPECT_EQ(plan.minFilter, uint32_t(GL_LINEAR_MIPMAP_NEAREST));
  EXPECT_EQ(plan.environmentMode, uint32_t(GL_MODULATE));
  EXPECT_EQ(plan.unpackAlignment, 1);
  // Data that brings its own levels is not given generated ones.
  DecodedImage levels = Image(8, 8, 4, 32);
  levels.mipLevels = 4;
  levels.pixels.resize((64 + 16 + 4 + 1) * 4);
  ASSERT_TRUE(PlanTextureUpload(levels, {true, true, false}, plan));
  EXPECT_FALSE(plan.mipMapped);
  ASSERT_EQ(plan.levels.size(), 4u);
  EXPECT_EQ(plan.levels[3].width, 1);
  EXPECT_EQ(plan.levels[3].offset, size_t(64 + 16 + 4) * 4);
  EXPECT_EQ(plan.levels[3].byteCount, 4u);
}

TEST(TextureUploadPlanTest, BuiltLevelsAreSampledWithoutDeviceGeneration) {
  TextureUploadPlan plan;
  ASSERT_TRUE(PlanTextureUpload(Image(8, 8, 4, 32), {true, true, false}, plan));
  EXPECT_TRUE(plan.deviceGeneratesMipMaps);
  DecodedImage built = Image(8, 8, 4, 32);
  built.mipLevels = 4;
  built.pixels.resize((64 + 16 + 4 + 1) * 4);
  ASSERT_TRUE(PlanTextureUpload(built, {true, true, false, true}, plan));
  EXPECT_TRUE(plan.mipMapped);
  EXPECT_FALSE(plan.deviceGeneratesMipMaps);
  EXPECT_EQ(plan.minFilter, uint32_t(GL_LINEAR_MIPMAP_NEAREST));
  EXPECT_EQ(plan.levels.size(), 4u);
  // Turned off since: the levels go up but only level 0 is sampled.
  ASSERT_TRUE(PlanTextureUpload(built, {true, false, false, true}, plan));
  EXPECT_FALSE(plan.mipMapped);
  EXPECT_EQ(plan.minFilter, uint32_t(GL_LINEAR));
}

TEST(TextureUploadPlanTest, LevelsAreBuiltExactlyWhereTheDeviceWouldGenerateThem) {
  const struct {
    const char* name;
    DecodedImage image;
    TextureUploadSettings settings;
    bool build;
  } cases[] = {
      {"power of two", Image(64, 16, 4, 32), {true, true, false}, true},
      {"grey", Image(16, 16, 1, 8), {true, true, true}, true},
      {"mip-maps off", Image(64, 16, 4, 32), {true, false, false}, false},
      {"odd size", Image(300, 200, 4, 32), {true, true, false}, false},
      {"packed 4444: the device generates", Image(16, 16, 4, 16, PixelLayout::kShort4444), {true, true, false}, false},
      {"built already", Image(16, 16, 4, 32), {true, true, false, true}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShouldBuildMipChain(c.image, c.settings), c.build);
  }
}

TEST(TextureUploadPlanTest, FormatAndTypeFollowChannelsAndLayout) {
  const struct {
    const char* name;
    DecodedImage image;
    bool luminance;
    GLenum format;
    GLenum type;
  } cases[] = {
      {"grey", Image(4, 4, 1, 8), false, GL_ALPHA, GL_UNSIGNED_BYTE},
      {"grey as luminance", Image(4, 4, 1, 8), true, GL_LUMINANCE, GL_UNSIGNED_BYTE},
      {"rgb", Image(4, 4, 3, 24), false, GL_RGB, GL_UNSIGNED_BYTE},
      {"rgba", Image(4, 4, 4, 32), false, GL_RGBA, GL_UNSIGNED_BYTE},
      {"565", Image(4, 4, 3, 16, PixelLayout::kShort565), false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
      {"4444", Image(4, 4, 4, 16, PixelLayout::kShort4444), false, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
      {"5551", Image(4, 4, 4, 16, PixelLayout::kShort5551), false, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
      {"packed ignores luminance", Image(4, 4, 4, 16, PixelLayout::kShort4444), true, GL_RGBA,
       GL_UNSIGNED_SHORT_4_4_4_4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextureUploadPlan plan;
    ASSERT_TRUE(PlanTextureUpload(c.image, {true, true, c.luminance}, plan));
    EXPECT_EQ(plan.format, uint32_t(c.format));
    EXPECT_EQ(plan.type, uint32_t(c.type));
  }
}

TEST(TextureUploadPlanTest, RefusesShapesTheDeviceCannotTake) {
  TextureUploadPlan plan;
  EXPECT_FALSE(PlanTextureUpload(Image(4, 4, 2, 16), {}, plan));
  EXPECT_FALSE(PlanTextureUpload(Image(0, 4, 4, 32), {}, plan));
  DecodedImage shortPixels = Image(4, 4, 4, 32);
  shortPixels.pixels.pop_back();
  EXPECT_FALSE(PlanTextureUpload(shortPixels, {}, plan));
  // Without pixels (freed by an earlier upload) the texture is created empty.
  DecodedImage noPixels = Image(4, 4, 4, 32);
  noPixels.pixels.clear();
  EXPECT_TRUE(PlanTextureUpload(noPixels, {}, plan));
}

TEST(TextureUploadPlanTest, MemoryFiguresFollowPixelsAndDeviceCopy) {
  EXPECT_EQ(TextureDeviceMemorySize(256, 256, 32, true), 262144u);
  EXPECT_EQ(TextureDeviceMemorySize(256, 256, 32, false), 0u);
  EXPECT_EQ(TextureMemorySize(256, 256, 32, true), 60u + 262144u);
  EXPECT_EQ(TextureMemorySize(256, 256, 32, false), 60u);
  EXPECT_EQ(TextureDeviceMemorySize(8192, 8192, 32, true), 268435456u);  // no 32-bit overflow
}
