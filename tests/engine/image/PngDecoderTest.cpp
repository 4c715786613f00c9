#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include "engine/image/PngDecoder.h"
#include "tests/engine/image/ImageFixtures.h"

namespace {

struct PngKindCase {
  const char* name;
  PngFixture fixture;
  int32_t channels;
  Bytes pixels;
};

// A 2x1 image of every PNG kind, with the pixels the texture must receive.
std::vector<PngKindCase> PngKindCases() {
  std::vector<PngKindCase> cases;
  cases.push_back(
      {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}, false}, 3, {1, 2, 3, 4, 5, 6}});
  cases.push_back({"rgba",
                   {2, 1, PNG_COLOR_TYPE_RGBA, 8, false, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, false},
                   4,
                   {1, 2, 3, 4, 5, 6, 7, 8}});
  cases.push_back({"grey", {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {9, 200}, {}, {}, false}, 1, {9, 200}});
  cases.push_back({"grey 1 bit", {2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0x40}, {}, {}, false}, 1, {0, 255}});
  cases.push_back({"grey alpha",
                   {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {10, 20, 30, 40}, {}, {}, false},
                   4,
                   {10, 10, 10, 20, 30, 30, 30, 40}});
  cases.push_back({"grey with transparency",
                   {2, 1, PNG_COLOR_TYPE_GRAY, 8, false, {0, 7}, {}, {}, true},
                   4,
                   {0, 0, 0, 0, 7, 7, 7, 255}});
  cases.push_back({"palette",
                   {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {10, 11, 12, 20, 21, 22}, {}, false},
                   3,
                   {20, 21, 22, 10, 11, 12}});
  cases.push_back({"palette with transparency",
                   {2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {10, 11, 12, 20, 21, 22}, {0, 128}, false},
                   4,
                   {20, 21, 22, 128, 10, 11, 12, 0}});
  cases.push_back({"palette 2 bit",
                   {2, 1, PNG_COLOR_TYPE_PALETTE, 2, false, {0x10}, {10, 11, 12, 20, 21, 22}, {}, false},
                   3,
                   {10, 11, 12, 20, 21, 22}});
  cases.push_back({"rgb 16 bit keeps high byte",
                   {2, 1, PNG_COLOR_TYPE_RGB, 16, false, {1, 99, 2, 99, 3, 99, 4, 0, 5, 0, 6, 0}, {}, {}, false},
                   3,
                   {1, 2, 3, 4, 5, 6}});
  return cases;
}

}  // namespace

TEST(PngDecoderTest, EveryKindYieldsOneThreeOrFourChannelsOfEightBits) {
  for (const PngKindCase& c : PngKindCases()) {
    SCOPED_TRACE(c.name);
    const Bytes file = EncodePng(c.fixture);
    ASSERT_FALSE(file.empty());
    DecodedImage image;
    ASSERT_TRUE(DecodePng(file.data(), file.size(), "test.png", image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.channels, c.channels);
    EXPECT_EQ(image.bitsPerPixel, c.channels * 8);
    EXPECT_EQ(image.pixels, c.pixels);
  }
}

TEST(PngDecoderTest, InterlacedImageMatchesItsProgressiveTwin) {
  PngFixture fixture;
  fixture.width = 9;
  fixture.height = 7;
  for (uint32_t i = 0; i < fixture.width * fixture.height * 3; ++i) fixture.rows.push_back(uint8_t(i * 7));
  DecodedImage plain, interlaced;
  const Bytes plainFile = EncodePng(fixture);
  fixture.interlaced = true;
  const Bytes interlacedFile = EncodePng(fixture);
  ASSERT_TRUE(DecodePng(plainFile.data(), plainFile.size(), "a.png", plain));
  ASSERT_TRUE(DecodePng(interlacedFile.data(), interlacedFile.size(), "b.png", interlaced));
  EXPECT_EQ(plain.pixels, fixture.rows);
  EXPECT_EQ(interlaced.pixels, fixture.rows);
}

TEST(PngDecoderTest, TruncatedCorruptAndOversizedFilesFailCleanly) {
  PngFixture fixture;
  fixture.width = 16;
  fixture.height = 16;
  for (uint32_t i = 0; i < 16 * 16 * 3; ++i) fixture.rows.push_back(uint8_t(i * 31 + i / 5));
  const Bytes file = EncodePng(fixture);
  for (size_t length : {size_t(0), size_t(8), size_t(33), file.size() / 2, file.size() - 13}) {
    SCOPED_TRACE(length);
    DecodedImage image;
    EXPECT_FALSE(DecodePng(file.data(), length, "short.png", image));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.width, 0);
  }
  Bytes corrupt = file;
  corrupt[corrupt.size() / 2] ^= 0xff;  // damages the compressed data (and its CRC)
  DecodedImage image;
  EXPECT_FALSE(DecodePng(corrupt.data(), corrupt.size(), "corrupt.png", image));
  // A header claiming 9000 pixels across is refused before any row is read.
  Bytes huge = file;
  huge[16] = 0x00, huge[17] = 0x00, huge[18] = 0x23, huge[19] = 0x28;
  const uLong crc = crc32(0, huge.data() + 12, 17);  // chunk type and IHDR data
  for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
  EXPECT_FALSE(DecodePng(huge.data(), huge.size(), "huge.png", image));
}
