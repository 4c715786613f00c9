#pragma once

#include <cstdint>
#include <vector>

#include "engine/image/DecodedImage.h"

// The number of levels from width x height down to 1 x 1, halving each side
// (not below 1): 12 for 2048 x 1024.
int32_t FullMipLevelCount(int32_t width, int32_t height);

// Whether BuildMipLevels can make the levels of image: one level of 8-bit
// channels (byte layout), a size and all of its pixels.
bool CanBuildMipChain(const DecodedImage& image);

// Builds every level of image below level 0, down to 1 x 1, into levels
// (level 1 first, each right after the one above it), so the texture needs no
// mip-map generation on the device. Each texel of a level is the 2 x 2 box of
// the level above: each row's pair averaged rounding half up, then the two row
// averages the same way, channel by channel ((a+b+1)/2, then
// (top+bottom+1)/2); a side of 1 pairs the texel with itself. For power-of-two
// sizes (the mip-mapped ones) this is the software GL driver's own generation
// bit for bit, so the picture does not change with the generator. Returns
// false, levels empty, when CanBuildMipChain is false.
bool BuildMipLevels(const DecodedImage& image, std::vector<uint8_t>& levels);
