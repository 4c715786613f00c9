#include "engine/image/MipChain.h"

#include <cstring>

namespace {

inline uint8_t Average(uint32_t a, uint32_t b) { return static_cast<uint8_t>((a + b + 1) >> 1); }

// Average on each of the four bytes of a and b at once, rounding half up:
// a + b = 2 (a & b) + (a ^ b), so (a + b + 1) / 2 = (a | b) - (a ^ b) / 2.
inline uint32_t AverageBytes(uint32_t a, uint32_t b) { return (a | b) - (((a ^ b) & 0xFEFEFEFEu) >> 1); }

inline uint32_t LoadTexel(const uint8_t* at) {
  uint32_t texel;
  memcpy(&texel, at, sizeof texel);
  return texel;
}

// The 2 x 2 box average of one texel of kChannels channels. Four channels are
// averaged as one 32-bit word (the byte lanes keep the channels apart,
// whatever the byte order); fewer channels byte by byte.
template <int32_t kChannels>
inline void AverageBox(const uint8_t* top, const uint8_t* bottom, size_t stepX, uint8_t* out) {
  if constexpr (kChannels == 4) {
    const uint32_t upper = AverageBytes(LoadTexel(top), LoadTexel(top + stepX));
    const uint32_t lower = AverageBytes(LoadTexel(bottom), LoadTexel(bottom + stepX));
    const uint32_t texel = AverageBytes(upper, lower);
    memcpy(out, &texel, sizeof texel);
  } else {
    for (int32_t c = 0; c < kChannels; ++c)
      out[c] = Average(Average(top[c], top[stepX + c]), Average(bottom[c], bottom[stepX + c]));
  }
}

// One level of width x height from the level above it (sourceWidth x sourceHeight),
// for a fixed channel count, so the texel loop unrolls.
template <int32_t kChannels>
void HalveLevel(const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* target, int32_t width,
                int32_t height) {
  const size_t sourceRow = size_t(sourceWidth) * kChannels;
  // A side of 1 is not halved: the pair is the texel and itself.
  const size_t stepX = sourceWidth > 1 ? kChannels : 0;
  const size_t stepY = sourceHeight > 1 ? sourceRow : 0;
  const size_t pairX = sourceWidth > 1 ? 2 * kChannels : kChannels;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* top = source + size_t(y) * (sourceHeight > 1 ? 2 : 1) * sourceRow;
    const uint8_t* bottom = top + stepY;
    uint8_t* out = target + size_t(y) * width * kChannels;
    for (int32_t x = 0; x < width; ++x) {
      AverageBox<kChannels>(top, bottom, stepX, out);
      top += pairX;
      bottom += pairX;
      out += kChannels;
    }
  }
}

void HalveLevel(int32_t channels, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* target,
                int32_t width, int32_t height) {
  switch (channels) {
    case 1: HalveLevel<1>(source, sourceWidth, sourceHeight, target, width, height); break;
    case 3: HalveLevel<3>(source, sourceWidth, sourceHeight, target, width, height); break;
    default: HalveLevel<4>(source, sourceWidth, sourceHeight, target, width, height); break;
  }
}

}  // namespace

int32_t FullMipLevelCount(int32_t width, int32_t height) {
  int32_t levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

bool CanBuildMipChain(const DecodedImage& image) {
  return image.width > 0 && image.height > 0 && image.mipLevels == 1 && image.layout == PixelLayout::kBytes &&
         (image.channels == 1 || image.channels == 3 || image.channels == 4) &&
         image.bitsPerPixel == image.channels * 8 && image.pixels.size() >= image.LevelByteCount(0);
}

bool BuildMipLevels(const DecodedImage& image, std::vector<uint8_t>& levels) {
  levels.clear();
  if (!CanBuildMipChain(image)) return false;
  DecodedImage chain;
  chain.width = image.width;
  chain.height = image.height;
  chain.bitsPerPixel = image.bitsPerPixel;
  chain.mipLevels = FullMipLevelCount(image.width, image.height);
  levels.resize(size_t(chain.TotalByteCount() - chain.LevelByteCount(0)));
  // Level 1 halves the image's own pixels, every later level the one before it.
  const uint8_t* source = image.pixels.data();
  size_t targetOffset = 0;
  for (int32_t level = 1; level < chain.mipLevels; ++level) {
    uint8_t* target = levels.data() + targetOffset;
    HalveLevel(image.channels, source, chain.LevelWidth(level - 1), chain.LevelHeight(level - 1), target,
               chain.LevelWidth(level), chain.LevelHeight(level));
    source = target;
    targetOffset += size_t(chain.LevelByteCount(level));
  }
  return true;
}
