/*
 * Pins down how many mip levels an image has, how BuildMipLevels averages pixels from one level to
 * the next, and which images it turns down. The builder fills a byte vector with levels 1 and up,
 * back to back and without level 0, so the tests cut out a single level before comparing it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/MipChain.h"

namespace {

DecodedImage Image(int32_t width, int32_t height, int32_t channels, std::vector<uint8_t> pixels) {
  DecodedImage image;
  image.width = width;
  image.height = height;
  image.channels = channels;
  image.bitsPerPixel = channels * 8;
  image.pixels = std::move(pixels);
  return image;
}

// Level `level` (from 1) out of the built levels of image.
std::vector<int> Level(const DecodedImage& image, const std::vector<uint8_t>& levels, int32_t level) {
  DecodedImage shape = image;
  shape.mipLevels = level + 1;
  size_t offset = 0;
  // Starts at 1 because level 0 is not in the vector: for the grey 4 x 2 image, level 2 begins at
  // byte 2, after level 1's two bytes.
  for (int32_t i = 1; i < level; ++i) offset += size_t(shape.LevelByteCount(i));
  const auto begin = levels.begin() + static_cast<ptrdiff_t>(offset);
  return std::vector<int>(begin, begin + static_cast<ptrdiff_t>(shape.LevelByteCount(level)));
}

}  // namespace

TEST(MipChainTest, LevelCountGoesDownToOneByOne) {
  EXPECT_EQ(FullMipLevelCount(1, 1), 1);
  // The longer side decides: 2048 takes 11 halvings to reach 1, plus level 0 itself.
  EXPECT_EQ(FullMipLevelCount(2048, 1024), 12);
  EXPECT_EQ(FullMipLevelCount(1, 64), 7);
}

// Each row's pair is averaged rounding up, then the two rows the same way: the
// 2 x 2 box (10, 20 over 30, 41) gives 26 where a rounded sum / 4 gives 25, and
// (0, 1 over 1, 1) gives 1 where a truncated one gives 0.
TEST(MipChainTest, LevelsAverageRowPairsThenRows) {
  const struct {
    const char* name;
    DecodedImage image;
    std::vector<std::vector<int>> levels;  // from level 1
  } cases[] = {
      {"grey 4 x 2", Image(4, 2, 1, {0, 1, 10, 20, 1, 1, 30, 41}), {{1, 26}, {14}}},
      {"column 1 x 4", Image(1, 4, 1, {0, 255, 3, 4}), {{128, 4}, {66}}},
      {"row 4 x 1", Image(4, 1, 1, {0, 255, 3, 4}), {{128, 4}, {66}}},
      {"rgba 2 x 2, channels apart",
       Image(2, 2, 4, {1, 2, 3, 200, 5, 6, 7, 0, 9, 10, 11, 255, 13, 14, 15, 0}),
       {{7, 8, 9, 114}}},
      {"rgb 2 x 2", Image(2, 2, 3, {0, 0, 0, 255, 255, 255, 255, 255, 255, 0, 0, 1}), {{128, 128, 128}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> levels;
    ASSERT_TRUE(BuildMipLevels(c.image, levels));
    // The expected lists start at level 1, so level 0 adds one to the count.
    ASSERT_EQ(FullMipLevelCount(c.image.width, c.image.height), int32_t(c.levels.size() + 1));
    size_t bytes = 0;
    for (const std::vector<int>& level : c.levels) bytes += level.size();
    EXPECT_EQ(levels.size(), bytes);
    for (size_t level = 0; level < c.levels.size(); ++level)
      EXPECT_EQ(Level(c.image, levels, int32_t(level + 1)), c.levels[level]) << "level " << level + 1;
  }
}

TEST(MipChainTest, RefusesWhatItCannotHalve) {
  // 8 bytes are the full size at 16 bits per pixel, so the packed layout is the reason for
  // refusal, not the length.
  DecodedImage packed = Image(2, 2, 4, std::vector<uint8_t>(8));
  packed.bitsPerPixel = 16;
  packed.layout = PixelLayout::kShort4444;
  // 16 + 4 bytes hold both levels completely; having levels already is what rules this image out.
  DecodedImage levels = Image(2, 2, 4, std::vector<uint8_t>(20));
  levels.mipLevels = 2;
  DecodedImage shortPixels = Image(2, 2, 4, std::vector<uint8_t>(15));
  DecodedImage empty = Image(0, 0, 4, {});
  for (const DecodedImage* image : {&packed, &levels, &shortPixels, &empty}) {
    // Starts non-empty so that the check below proves a refusal clears the output.
    std::vector<uint8_t> built(4);
    EXPECT_FALSE(BuildMipLevels(*image, built));
    EXPECT_TRUE(built.empty());
  }
}
