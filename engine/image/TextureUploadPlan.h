#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/image/DecodedImage.h"

// The texture's own switches that take part in the upload decisions.
struct TextureUploadSettings {
  bool clampToEdge = true;
  bool generateMipMaps = true;
  bool luminance = false;
  // The levels past 0 were built from level 0 (BuildMipLevels): they stand in
  // for the generated mip-maps, so the device generates none.
  bool builtMipChain = false;
};

// One glTexImage2D call: level size and where its bytes start in the pixels.
struct TextureUploadLevel {
  int32_t width;
  int32_t height;
  size_t offset;
  size_t byteCount;
};

// Everything the texture resource needs to create its device texture; the GL
// values are the GL enumerants (GL_CLAMP_TO_EDGE, GL_RGBA, ...). The caller
// binds a new texture and applies these: wrap to S and T, the two filters,
// GL_GENERATE_MIPMAP = deviceGeneratesMipMaps, the environment mode, the unpack
// and pack alignments, then one glTexImage2D per level with format as both
// internal and pixel format and the level's bytes (or none).
struct TextureUploadPlan {
  bool powerOfTwo = false;
  bool mipMapped = false;               // sampled through mip-maps (the minification filter)
  bool deviceGeneratesMipMaps = false;  // mip-mapped from one level: the device makes the others
  bool clampToEdge = false;
  uint32_t wrap = 0;
  uint32_t magFilter = 0;
  uint32_t minFilter = 0;
  uint32_t format = 0;
  uint32_t type = 0;
  uint32_t environmentMode = 0;  // GL_MODULATE
  int32_t unpackAlignment = 1;
  int32_t packAlignment = 4;
  std::vector<TextureUploadLevel> levels;
};

bool IsPowerOfTwo(int64_t value);

// Decides the upload of image (its pixels may be empty: the device texture is
// then created without data). Refuses, returning false, an image with a zero
// size or bit depth, channels other than 1, 3 or 4, or pixels shorter than its
// levels, so the device never reads past the buffer.
bool PlanTextureUpload(const DecodedImage& image, const TextureUploadSettings& settings, TextureUploadPlan& plan);

// Whether image, once decoded, should get its mip-map levels built on the CPU
// (BuildMipLevels) rather than by the device: the upload would mip-map it from
// its one level, and its pixels are of 8-bit channels.
bool ShouldBuildMipChain(const DecodedImage& image, const TextureUploadSettings& settings);

// Memory held by a texture: 60 bytes plus width x height x bits / 8 while its
// decoded pixels are in memory.
uint64_t TextureMemorySize(int32_t width, int32_t height, int32_t bitsPerPixel, bool pixelsHeld);
// Device memory: width x height x bits / 8 while uploaded, else 0.
uint64_t TextureDeviceMemorySize(int32_t width, int32_t height, int32_t bitsPerPixel, bool uploaded);
