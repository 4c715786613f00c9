#include <gtest/gtest.h>

#include "engine/image/PvrDecoder.h"
#include "engine/image/PvrtcDecompressor.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

// Opaque colour A: red 31 (RGB 554 with the opaque bit). Opaque colour B: blue
// 31 (RGB 555 with the opaque bit).
constexpr uint32_t kRedA = 0x8000u | (31u << 10);
constexpr uint32_t kBlueB = (0x8000u | 31u) << 16;

// Every block of the image the same: modulation word, then colour word.
Bytes UniformBlocks(size_t blockCount, uint32_t modulation, uint32_t colors) {
  Bytes data;
  for (size_t b = 0; b < blockCount; ++b)
    for (uint32_t word : {modulation, colors})
      for (int i = 0; i < 4; ++i) data.push_back(uint8_t(word >> (8 * i)));
  return data;
}

Bytes Pixel(const Bytes& rgba, uint32_t width, uint32_t x, uint32_t y) {
  const size_t at = (size_t(y) * width + x) * 4;
  return Bytes(rgba.begin() + at, rgba.begin() + at + 4);
}

}  // namespace

TEST(PvrtcDecompressorTest, FourBitBlockMixesItsColoursByModulation) {
  // Each row holds the modulation values 0, 1, 2, 3.
  const Bytes data = UniformBlocks(4, 0xE4E4E4E4u, kBlueB | kRedA);
  Bytes rgba(8 * 8 * 4);
  DecompressPvrtc(data.data(), 8, 8, false, rgba.data());
  const Bytes expected[4] = {{255, 0, 0, 255}, {159, 0, 95, 255}, {95, 0, 159, 255}, {0, 0, 255, 255}};
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 8; ++x) ASSERT_EQ(Pixel(rgba, 8, x, y), expected[x % 4]) << x << "," << y;
}

TEST(PvrtcDecompressorTest, PunchThroughModeClearsAlphaOfValueTwo) {
  const Bytes data = UniformBlocks(4, 0xE4E4E4E4u, kBlueB | kRedA | 1u);
  Bytes rgba(8 * 8 * 4);
  DecompressPvrtc(data.data(), 8, 8, false, rgba.data());
  EXPECT_EQ(Pixel(rgba, 8, 0, 0), (Bytes{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(rgba, 8, 1, 0), (Bytes{127, 0, 127, 255}));
  EXPECT_EQ(Pixel(rgba, 8, 2, 0), (Bytes{127, 0, 127, 0}));
  EXPECT_EQ(Pixel(rgba, 8, 3, 0), (Bytes{0, 0, 255, 255}));
}

TEST(PvrtcDecompressorTest, TranslucentColourUsesThreeBitAlpha) {
  // Colour A translucent: alpha 7 of 7, red 15 of 15, green and blue 0.
  const Bytes data = UniformBlocks(4, 0, kBlueB | 0x7F00u);
  Bytes rgba(8 * 8 * 4);
  DecompressPvrtc(data.data(), 8, 8, false, rgba.data());
  EXPECT_EQ(Pixel(rgba, 8, 5, 6), (Bytes{255, 0, 0, 238}));
}

TEST(PvrtcDecompressorTest, TwoBitModesSelectPerPixelOrInterpolate) {
  // One bit per pixel, alternating A and B along each row.
  Bytes data = UniformBlocks(4, 0xAAAAAAAAu, kBlueB | kRedA);
  Bytes rgba(16 * 8 * 4);
  DecompressPvrtc(data.data(), 16, 8, true, rgba.data());
  for (uint32_t x = 0; x < 16; ++x)
    EXPECT_EQ(Pixel(rgba, 16, x, 3), x % 2 ? (Bytes{0, 0, 255, 255}) : (Bytes{255, 0, 0, 255}));
  // Interpolated mode: every stored value 3 (full B), so the pixels between them
  // (the average of their four neighbours) are full B as well.
  data = UniformBlocks(4, 0xFFFFFFFEu, kBlueB | kRedA | 1u);
  DecompressPvrtc(data.data(), 16, 8, true, rgba.data());
  for (uint32_t y = 0; y < 8; ++y)
    for (uint32_t x = 0; x < 16; ++x) ASSERT_EQ(Pixel(rgba, 16, x, y), (Bytes{0, 0, 255, 255})) << x << "," << y;
  // Stored values 2: half-way and transparent where stored; the first value
  // carries the mode flag and reads as its upper bit doubled (0b11, full B).
  // The pixels in between take the average weight and stay opaque.
  data = UniformBlocks(4, 0xAAAAAAAAu, kBlueB | kRedA | 1u);
  DecompressPvrtc(data.data(), 16, 8, true, rgba.data());
  EXPECT_EQ(Pixel(rgba, 16, 2, 0), (Bytes{127, 0, 127, 0}));
  EXPECT_EQ(Pixel(rgba, 16, 0, 0), (Bytes{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(rgba, 16, 3, 2), (Bytes{127, 0, 127, 255}));
  // All four neighbours of (1, 0): 8 on the left, 4 on the right, above
  // (wrapping to the bottom row) and below: weight (8 + 4 + 4 + 4 + 2) / 4 = 5.
  EXPECT_EQ(Pixel(rgba, 16, 1, 0), (Bytes{95, 0, 159, 255}));
  // Horizontal interpolation (bit 0 set, bit 20 clear): only the left and
  // right neighbours count, (8 + 4 + 1) / 2 = 6.
  data = UniformBlocks(4, 0xAAAAAAABu & ~(1u << 20), kBlueB | kRedA | 1u);
  DecompressPvrtc(data.data(), 16, 8, true, rgba.data());
  EXPECT_EQ(Pixel(rgba, 16, 1, 0), (Bytes{63, 0, 191, 255}));
}

TEST(PvrtcDecompressorTest, NeighbouringBlockColoursBlendBetweenCentres) {
  // 16x8 at 4 bits: 4x2 blocks; blocks with x = 0 or 1 are black (colour A,
  // modulation 0), the others white. Block order is twiddled, so write by index.
  Bytes data;
  for (uint32_t index = 0; index < 8; ++index) {
    const uint32_t blockX = ((index >> 1) & 1) | (((index >> 2) & 1) << 1);  // x bits at 1, then the rest
    const uint32_t colour = blockX < 2 ? 0x8000u : 0xFFFEu;                  // opaque A: black or white
    for (uint32_t word : {0u, colour | 0x80000000u})
      for (int i = 0; i < 4; ++i) data.push_back(uint8_t(word >> (8 * i)));
  }
  Bytes rgba(16 * 8 * 4);
  DecompressPvrtc(data.data(), 16, 8, false, rgba.data());
  EXPECT_EQ(Pixel(rgba, 16, 2, 2)[0], 0);        // centre of block 0
  EXPECT_EQ(Pixel(rgba, 16, 6, 2)[0], 0);        // centre of block 1
  EXPECT_EQ(Pixel(rgba, 16, 10, 2)[0], 255);     // centre of block 2
  const int between = Pixel(rgba, 16, 8, 2)[0];  // halfway from block 1 to block 2
  EXPECT_GT(between, 100);
  EXPECT_LT(between, 155);
}

TEST(PvrDecoderTest, MipLevelsHaveTheirTrueSizes) {
  // 8x8 with levels 8, 4, 2 and 1; the small levels are stored at 8x8.
  const Bytes data = UniformBlocks(16, 0, kBlueB | kRedA);
  const Bytes file = MakePvr(8, 8, 3, 25, 4, data);
  DecodedImage image;
  ASSERT_TRUE(DecodePvr(file.data(), file.size(), "a.pvr", image));
  EXPECT_EQ(image.width, 8);
  EXPECT_EQ(image.height, 8);
  EXPECT_EQ(image.channels, 4);
  EXPECT_EQ(image.bitsPerPixel, 32);
  EXPECT_EQ(image.mipLevels, 4);
  ASSERT_EQ(image.pixels.size(), size_t(64 + 16 + 4 + 1) * 4);
  EXPECT_EQ(Bytes(image.pixels.end() - 4, image.pixels.end()), (Bytes{255, 0, 0, 255}));
}

TEST(PvrDecoderTest, HostileHeadersFailCleanly) {
  const Bytes data = UniformBlocks(16, 0, kBlueB | kRedA);
  struct Case {
    const char* name;
    Bytes file;
    bool openMessage;
  };
  Bytes shortData = MakePvr(8, 8, 0, 25, 4, data);
  shortData.resize(shortData.size() - 1);  // one byte less than the data length
  const Case cases[] = {
      {"header only", Bytes(30, 0), true},
      {"data length beyond the file", shortData, true},
      {"not PVRTC", MakePvr(8, 8, 0, 0x12, 32, data), false},
      {"too many mip-maps", MakePvr(8, 8, 4, 25, 4, data), false},
      {"mip-maps beyond the data", MakePvr(8, 8, 3, 25, 4, Bytes(data.begin(), data.end() - 1)), false},
      {"not a power of two", MakePvr(12, 8, 0, 25, 4, data), false},
      {"too large", MakePvr(16384, 16384, 0, 25, 4, data), false},
      {"bits disagree with format", MakePvr(8, 8, 0, 25, 2, data), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    DecodedImage image;
    EXPECT_FALSE(DecodePvr(c.file.data(), c.file.size(), "bad.pvr", image));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(logs.Contains("Can't open PVR file 'bad.pvr'\n"), c.openMessage);
  }
}
