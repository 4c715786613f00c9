#pragma once

#include <cstdint>

#include "engine/image/DecodedImage.h"

// The number of levels from width x height down to 1 x 1, halving each side
// (not below 1): 12 for 2048 x 1024.
int32_t FullMipLevelCount(int32_t width, int32_t height);

// Whether BuildMipChain can make the levels of image: one level of 8-bit
// channels (byte layout), a size and all of its pixels.
bool CanBuildMipChain(const DecodedImage& image);

// Appends every level below level 0 down to 1 x 1 and sets mipLevels, so the
// texture needs no mip-map generation on the device. Each texel of a level is
// the 2 x 2 box of the level above: each row's pair averaged rounding half up,
// then the two row averages the same way, channel by channel ((a+b+1)/2, then
// (top+bottom+1)/2); a side of 1 pairs the texel with itself. This is the
// software GL driver's own generation bit for bit, so the picture does not
// change with the generator. Returns false, the image unchanged, when
// CanBuildMipChain is false.
bool BuildMipChain(DecodedImage& image);
