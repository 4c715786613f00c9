#pragma once

#include <cstdint>
#include <vector>

// How the bytes of one pixel are laid out, which decides the GL pixel type.
enum class PixelLayout : uint8_t {
  kBytes,      // 8 bits per channel, channels interleaved
  kShort4444,  // 16-bit little-endian R4 G4 B4 A4 (R in the high bits)
  kShort5551,  // 16-bit little-endian R5 G5 B5 A1
  kShort565,   // 16-bit little-endian R5 G6 B5
};

// Pixels decoded from an image file: every mip level, level 0 first, rows in
// the file's own order. Each level is half the size of the previous one (each
// side at least 1) and holds width x height x bitsPerPixel / 8 bytes.
struct DecodedImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t channels = 0;  // 1, 3 or 4
  int32_t bitsPerPixel = 0;
  int32_t mipLevels = 1;
  PixelLayout layout = PixelLayout::kBytes;
  bool luminance = false;  // the file format asks for a luminance texture
  std::vector<uint8_t> pixels;

  // Size in pixels of mip level `level` (each side at least 1).
  int32_t LevelWidth(int32_t level) const { return HalvedSide(width, level); }
  int32_t LevelHeight(int32_t level) const { return HalvedSide(height, level); }
  // Bytes of one level, computed in 64 bits.
  uint64_t LevelByteCount(int32_t level) const {
    return uint64_t(LevelWidth(level)) * uint64_t(LevelHeight(level)) * uint64_t(bitsPerPixel) / 8;
  }
  // Bytes of every level together.
  uint64_t TotalByteCount() const {
    uint64_t total = 0;
    for (int32_t level = 0; level < mipLevels; ++level) total += LevelByteCount(level);
    return total;
  }
  void Clear() { *this = DecodedImage(); }

  static int32_t HalvedSide(int32_t side, int32_t level) {
    for (int32_t i = 0; i < level && side > 1; ++i) side /= 2;
    return side < 1 ? 1 : side;
  }
};
