#include "engine/image/PvrtcDecompressor.h"

#include <algorithm>
#include <vector>

#include "core/Assert.h"

namespace {

// A block colour with 5-bit red, green and blue and 4-bit alpha.
struct BlockColor {
  int r, g, b, a;
};

struct BlockColors {
  BlockColor a;
  BlockColor b;
  bool modeFlag;
};

int Expand4To5(int v) { return (v << 1) | (v >> 3); }
int Expand3To5(int v) { return (v << 2) | (v >> 1); }

// Colour B: the upper 16 bits of the colour word. Opaque (bit 15 set): RGB 555;
// translucent: ARGB 3444.
BlockColor DecodeColorB(uint32_t bits) {
  if (bits & 0x8000) return {int(bits >> 10) & 31, int(bits >> 5) & 31, int(bits) & 31, 15};
  return {Expand4To5(int(bits >> 8) & 15), Expand4To5(int(bits >> 4) & 15), Expand4To5(int(bits) & 15),
          (int(bits >> 12) & 7) << 1};
}

// Colour A: the lower 16 bits, whose bit 0 is the block's mode flag. Opaque:
// RGB 554; translucent: ARGB 3443.
BlockColor DecodeColorA(uint32_t bits) {
  if (bits & 0x8000) return {int(bits >> 10) & 31, int(bits >> 5) & 31, Expand4To5(int(bits >> 1) & 15), 15};
  return {Expand4To5(int(bits >> 8) & 15), Expand4To5(int(bits >> 4) & 15), Expand3To5(int(bits >> 1) & 7),
          (int(bits >> 12) & 7) << 1};
}

uint32_t ReadLittle32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Block position in the data: the bits of the block coordinates interleaved (y
// in the lower bit of each pair) up to the smaller dimension, then the remaining
// bits of the larger one.
uint32_t TwiddledBlockIndex(uint32_t x, uint32_t y, uint32_t blocksX, uint32_t blocksY) {
  const uint32_t smaller = std::min(blocksX, blocksY);
  uint32_t index = 0;
  uint32_t shift = 0;
  for (uint32_t mask = 1; mask < smaller; mask <<= 1, ++shift) {
    if (y & mask) index |= 1u << (2 * shift);
    if (x & mask) index |= 1u << (2 * shift + 1);
  }
  const uint32_t rest = blocksX > blocksY ? x : y;
  return index | ((rest >> shift) << (2 * shift));
}

constexpr uint8_t kStandardWeights[4] = {0, 3, 5, 8};
constexpr uint8_t kPunchThroughWeights[4] = {0, 4, 4, 8};
constexpr uint8_t kWeightMask = 0x0f;
constexpr uint8_t kPunchThroughFlag = 0x40;  // alpha forced to 0
constexpr uint8_t kInterpolateAll = 0x80;    // 2-bit mode: average of four neighbours
constexpr uint8_t kInterpolateHorizontal = 0x81;
constexpr uint8_t kInterpolateVertical = 0x82;

class PvrtcImage {
 public:
  PvrtcImage(uint32_t width, uint32_t height, bool twoBitMode)
      : width(width),
        height(height),
        twoBitMode(twoBitMode),
        blockWidth(twoBitMode ? 8 : 4),
        blocksX(width / blockWidth),
        blocksY(height / 4),
        blocks(size_t(blocksX) * blocksY),
        weights(size_t(width) * height) {}

  void Decode(const uint8_t* data, uint8_t* rgba) {
    for (uint32_t by = 0; by < blocksY; ++by)
      for (uint32_t bx = 0; bx < blocksX; ++bx) {
        const uint8_t* block = data + size_t(TwiddledBlockIndex(bx, by, blocksX, blocksY)) * 8;
        UnpackBlock(bx, by, ReadLittle32(block), ReadLittle32(block + 4));
      }
    if (twoBitMode) InterpolateMissingWeights();
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) ShadePixel(x, y, rgba + (size_t(y) * width + x) * 4);
  }

 private:
  uint8_t& Weight(uint32_t x, uint32_t y) { return weights[size_t(y % height) * width + x % width]; }

  void UnpackBlock(uint32_t bx, uint32_t by, uint32_t modulation, uint32_t colors) {
    BlockColors& block = blocks[size_t(by) * blocksX + bx];
    block.a = DecodeColorA(colors & 0xffff);
    block.b = DecodeColorB(colors >> 16);
    block.modeFlag = (colors & 1) != 0;
    const uint32_t x0 = bx * blockWidth, y0 = by * 4;
    if (!twoBitMode) {
      const uint8_t* table = block.modeFlag ? kPunchThroughWeights : kStandardWeights;
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t value = (modulation >> (2 * i)) & 3;
        const uint8_t flag = block.modeFlag && value == 2 ? kPunchThroughFlag : 0;
        Weight(x0 + i % 4, y0 + i / 4) = table[value] | flag;
      }
    } else if (!block.modeFlag) {  // one bit per pixel: all A or all B
      for (uint32_t i = 0; i < 32; ++i) Weight(x0 + i % 8, y0 + i / 8) = ((modulation >> i) & 1) ? 8 : 0;
    } else {
      UnpackInterpolatedBlock(x0, y0, modulation);
    }
  }

  // 2-bit mode with the flag set: 2-bit values for the pixels where x + y is
  // even, weighted as in the 4-bit punch-through mode, the others interpolated
  // from their neighbours' weights. The low bit of the
  // first value selects the interpolation (clear: all four neighbours; set: the
  // low bit of the value at (4, 2) chooses vertical over horizontal), and each
  // such flag bit takes the value of the bit above it.
  void UnpackInterpolatedBlock(uint32_t x0, uint32_t y0, uint32_t modulation) {
    uint8_t missing = kInterpolateAll;
    if (modulation & 1) {
      missing = (modulation & (1u << 20)) ? kInterpolateVertical : kInterpolateHorizontal;
      modulation = (modulation & (1u << 21)) ? modulation | (1u << 20) : modulation & ~(1u << 20);
    }
    modulation = (modulation & 2) ? modulation | 1u : modulation & ~1u;
    for (uint32_t y = 0; y < 4; ++y)
      for (uint32_t x = 0; x < 8; ++x) {
        if (((x ^ y) & 1) == 0) {
          const uint32_t value = modulation & 3;
          Weight(x0 + x, y0 + y) = kPunchThroughWeights[value] | (value == 2 ? kPunchThroughFlag : 0);
          modulation >>= 2;
        } else {
          Weight(x0 + x, y0 + y) = missing;
        }
      }
  }

  void InterpolateMissingWeights() {
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) {
        const uint8_t kind = Weight(x, y);
        if (kind < kInterpolateAll) continue;
        // Neighbours of a missing pixel are always stored pixels.
        const int left = Weight(x + width - 1, y) & kWeightMask, right = Weight(x + 1, y) & kWeightMask;
        const int up = Weight(x, y + height - 1) & kWeightMask, down = Weight(x, y + 1) & kWeightMask;
        int value;
        if (kind == kInterpolateHorizontal)
          value = (left + right + 1) / 2;
        else if (kind == kInterpolateVertical)
          value = (up + down + 1) / 2;
        else
          value = (left + right + up + down + 2) / 4;
        Weight(x, y) = uint8_t(value);
      }
  }

  const BlockColors& BlockAt(int bx, int by) const {
    const int wrappedX = (bx + int(blocksX)) % int(blocksX), wrappedY = (by + int(blocksY)) % int(blocksY);
    return blocks[size_t(wrappedY) * blocksX + size_t(wrappedX)];
  }

  // Upscales colours A and B at (x, y) from the four surrounding block centres.
  void UpscaledColors(uint32_t x, uint32_t y, BlockColor& colorA, BlockColor& colorB) const {
    const int half = int(blockWidth / 2);
    const int px = int(x) - half, py = int(y) - 2;
    const int bx = (px + int(blockWidth) * 2) / int(blockWidth) - 2, by = (py + 8) / 4 - 2;
    const int fx = px - bx * int(blockWidth), fy = py - by * 4;
    const int wx[2] = {int(blockWidth) - fx, fx}, wy[2] = {4 - fy, fy};
    colorA = colorB = {0, 0, 0, 0};
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < 2; ++i) {
        const BlockColors& block = BlockAt(bx + i, by + j);
        const int w = wx[i] * wy[j];
        colorA = {colorA.r + w * block.a.r, colorA.g + w * block.a.g, colorA.b + w * block.a.b,
                  colorA.a + w * block.a.a};
        colorB = {colorB.r + w * block.b.r, colorB.g + w * block.b.g, colorB.b + w * block.b.b,
                  colorB.a + w * block.b.a};
      }
  }

  // Sums weighted 16 (4-bit mode) or 32 (2-bit mode) times to 8 bits per channel.
  void ToEightBits(BlockColor& color) const {
    const int scaleShift = twoBitMode ? 1 : 0;
    auto channel = [&](int sum) {
      const int nine = sum >> scaleShift;  // 5-bit value times 16
      return (nine >> 1) + (nine >> 6);
    };
    const int alpha = color.a >> scaleShift;  // 4-bit value times 16
    color = {channel(color.r), channel(color.g), channel(color.b), alpha + (alpha >> 4)};
  }

  void ShadePixel(uint32_t x, uint32_t y, uint8_t* out) {
    BlockColor colorA, colorB;
    UpscaledColors(x, y, colorA, colorB);
    ToEightBits(colorA);
    ToEightBits(colorB);
    const uint8_t weightByte = Weight(x, y);
    const int m = weightByte & kWeightMask;
    out[0] = uint8_t((colorA.r * (8 - m) + colorB.r * m) / 8);
    out[1] = uint8_t((colorA.g * (8 - m) + colorB.g * m) / 8);
    out[2] = uint8_t((colorA.b * (8 - m) + colorB.b * m) / 8);
    out[3] = (weightByte & kPunchThroughFlag) ? 0 : uint8_t((colorA.a * (8 - m) + colorB.a * m) / 8);
  }

  uint32_t width, height;
  bool twoBitMode;
  uint32_t blockWidth, blocksX, blocksY;
  std::vector<BlockColors> blocks;
  std::vector<uint8_t> weights;  // per pixel: weight 0..8, plus the flags above
};

[[maybe_unused]] bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

}  // namespace

uint32_t PvrtcMinimumWidth(bool twoBitMode) { return twoBitMode ? 16 : 8; }

uint64_t PvrtcDataSize(uint32_t width, uint32_t height, bool twoBitMode) {
  const uint64_t w = std::max(width, PvrtcMinimumWidth(twoBitMode));
  const uint64_t h = std::max(height, kPvrtcMinimumHeight);
  return twoBitMode ? w * h / 4 : w * h / 2;
}

void DecompressPvrtc(const uint8_t* data, uint32_t width, uint32_t height, bool twoBitMode, uint8_t* rgba) {
  VG_ASSERT(IsPowerOfTwo(width) && IsPowerOfTwo(height));
  VG_ASSERT(width >= PvrtcMinimumWidth(twoBitMode) && height >= kPvrtcMinimumHeight);
  PvrtcImage image(width, height, twoBitMode);
  image.Decode(data, rgba);
}
