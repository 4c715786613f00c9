#include "engine/image/PvrDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/LogSystem.h"
#include "engine/image/ImageLimits.h"
#include "engine/image/PvrtcDecompressor.h"

namespace {

constexpr size_t kPvrHeaderSize = 52;
constexpr uint32_t kPixelFormatPvrtc2 = 24;
constexpr uint32_t kPixelFormatPvrtc4 = 25;

struct PvrHeader {
  uint32_t height;
  uint32_t width;
  uint32_t mipMapCount;
  uint32_t flags;
  uint32_t dataLength;
  uint32_t bitsPerPixel;
};

uint32_t ReadLittle32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

uint32_t MaxLevelsFor(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
  return levels;
}

// Checks the header's promises before anything is allocated.
bool ValidatePvrHeader(const PvrHeader& header, bool twoBitMode, const char* fileName) {
  const uint32_t expectedBits = twoBitMode ? 2 : 4;
  if (header.bitsPerPixel != expectedBits || !IsPowerOfTwo(header.width) || !IsPowerOfTwo(header.height) ||
      !ImageSizeAllowed(header.width, header.height, 4)) {
    Log(kLogRender, kLogDetailError, "PVR '%s' has an unsupported layout (%ux%u, %u bits per pixel)\n", fileName,
        header.width, header.height, header.bitsPerPixel);
    return false;
  }
  if (header.mipMapCount >= MaxLevelsFor(header.width, header.height)) {
    Log(kLogRender, kLogDetailError, "PVR '%s' declares %u mip-maps for %ux%u\n", fileName, header.mipMapCount,
        header.width, header.height);
    return false;
  }
  uint64_t compressed = 0, decoded = 0;
  for (uint32_t level = 0; level <= header.mipMapCount; ++level) {
    const uint32_t w = std::max(1u, header.width >> level), h = std::max(1u, header.height >> level);
    compressed += PvrtcDataSize(w, h, twoBitMode);
    decoded += uint64_t(w) * h * 4;
  }
  if (compressed > header.dataLength || decoded > kMaxDecodedImageBytes) {
    Log(kLogRender, kLogDetailError, "PVR '%s' levels need %llu bytes, the data has %u\n", fileName,
        static_cast<unsigned long long>(compressed), header.dataLength);
    return false;
  }
  return true;
}

// Decodes one level of true size w x h, padding to the PVRTC minimum when
// smaller and keeping the top-left corner.
void DecodePvrtcLevel(const uint8_t* data, uint32_t w, uint32_t h, bool twoBitMode, uint8_t* out) {
  const uint32_t paddedWidth = std::max(w, PvrtcMinimumWidth(twoBitMode));
  const uint32_t paddedHeight = std::max(h, kPvrtcMinimumHeight);
  if (paddedWidth == w && paddedHeight == h) {
    DecompressPvrtc(data, w, h, twoBitMode, out);
    return;
  }
  std::vector<uint8_t> padded(size_t(paddedWidth) * paddedHeight * 4);
  DecompressPvrtc(data, paddedWidth, paddedHeight, twoBitMode, padded.data());
  for (uint32_t y = 0; y < h; ++y)
    memcpy(out + size_t(y) * w * 4, padded.data() + size_t(y) * paddedWidth * 4, size_t(w) * 4);
}

}  // namespace

bool DecodePvr(const uint8_t* data, size_t size, const char* fileName, DecodedImage& image) {
  image.Clear();
  // 1. Header and data length.
  if (!data || size < kPvrHeaderSize) {
    Log(kLogResource, kLogDetailWarning, "Can't open PVR file '%s'\n", fileName);
    return false;
  }
  const PvrHeader header = {ReadLittle32(data + 4),  ReadLittle32(data + 8),  ReadLittle32(data + 12),
                            ReadLittle32(data + 16), ReadLittle32(data + 20), ReadLittle32(data + 24)};
  if (header.dataLength > size - kPvrHeaderSize) {
    Log(kLogResource, kLogDetailWarning, "Can't open PVR file '%s'\n", fileName);
    return false;
  }
  // 2. Pixel format and level layout.
  const uint32_t pixelFormat = header.flags & 0xff;
  if (pixelFormat != kPixelFormatPvrtc2 && pixelFormat != kPixelFormatPvrtc4) {
    Log(kLogRender, kLogDetailError, "PVR '%s' has pixel format %u, not PVRTC\n", fileName, pixelFormat);
    return false;
  }
  const bool twoBitMode = pixelFormat == kPixelFormatPvrtc2;
  if (!ValidatePvrHeader(header, twoBitMode, fileName)) return false;
  // 3. Every level in turn.
  const uint8_t* compressed = data + kPvrHeaderSize;
  image.width = int32_t(header.width);
  image.height = int32_t(header.height);
  image.channels = 4;
  image.bitsPerPixel = 32;
  image.mipLevels = int32_t(header.mipMapCount + 1);
  image.pixels.resize(size_t(image.TotalByteCount()));
  size_t dataOffset = 0, pixelOffset = 0;
  for (int32_t level = 0; level < image.mipLevels; ++level) {
    const uint32_t w = uint32_t(image.LevelWidth(level)), h = uint32_t(image.LevelHeight(level));
    DecodePvrtcLevel(compressed + dataOffset, w, h, twoBitMode, image.pixels.data() + pixelOffset);
    dataOffset += size_t(PvrtcDataSize(w, h, twoBitMode));
    pixelOffset += size_t(w) * h * 4;
  }
  return true;
}
