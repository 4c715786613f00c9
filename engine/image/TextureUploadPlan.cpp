#include "engine/image/TextureUploadPlan.h"

#include <GL/glew.h>

#include "core/LogSystem.h"
#include "engine/image/MipChain.h"

namespace {

uint64_t ImageBytes(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (width <= 0 || height <= 0 || bitsPerPixel <= 0) return 0;
  return uint64_t(width) * uint64_t(height) * uint64_t(bitsPerPixel) / 8;
}

uint32_t ChooseFormat(const DecodedImage& image, const TextureUploadSettings& settings) {
  // Luminance has no packed 16-bit types, so the flag only applies to byte layouts.
  if ((settings.luminance || image.luminance) && image.layout == PixelLayout::kBytes) return GL_LUMINANCE;
  if (image.channels == 1) return GL_ALPHA;
  if (image.channels == 3) return GL_RGB;
  return GL_RGBA;
}

uint32_t ChooseType(const DecodedImage& image) {
  if (image.bitsPerPixel != 16) return GL_UNSIGNED_BYTE;
  switch (image.layout) {
    case PixelLayout::kShort565: return GL_UNSIGNED_SHORT_5_6_5;
    case PixelLayout::kShort5551: return GL_UNSIGNED_SHORT_5_5_5_1;
    case PixelLayout::kShort4444: return GL_UNSIGNED_SHORT_4_4_4_4;
    case PixelLayout::kBytes: return image.channels == 3 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4;
  }
  return GL_UNSIGNED_BYTE;
}

}  // namespace

bool IsPowerOfTwo(int64_t value) { return value > 0 && (value & (value - 1)) == 0; }

bool PlanTextureUpload(const DecodedImage& image, const TextureUploadSettings& settings, TextureUploadPlan& plan) {
  plan = TextureUploadPlan();
  const bool usable = image.width > 0 && image.height > 0 && image.bitsPerPixel > 0 && image.mipLevels >= 1 &&
                      (image.channels == 1 || image.channels == 3 || image.channels == 4);
  if (!usable || (!image.pixels.empty() && image.pixels.size() < image.TotalByteCount())) {
    Log(kLogRender, kLogDetailError, "Texture of %dx%d with %d channels, %d bits and %d levels cannot be uploaded\n",
        image.width, image.height, image.channels, image.bitsPerPixel, image.mipLevels);
    return false;
  }
  // 1. Decisions.
  plan.powerOfTwo = IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height);
  // A built chain samples as the one level with generated mip-maps would.
  const bool oneLevel = image.mipLevels == 1 || settings.builtMipChain;
  plan.mipMapped = settings.generateMipMaps && oneLevel && image.bitsPerPixel % 8 == 0 && plan.powerOfTwo;
  plan.deviceGeneratesMipMaps = plan.mipMapped && image.mipLevels == 1 && !settings.builtMipChain;
  plan.clampToEdge = settings.clampToEdge || !plan.powerOfTwo;
  // 2. Parameters, format and type.
  plan.wrap = plan.clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  plan.magFilter = GL_LINEAR;
  plan.minFilter = plan.mipMapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
  plan.format = ChooseFormat(image, settings);
  plan.type = ChooseType(image);
  plan.environmentMode = GL_MODULATE;
  // 3. Levels, each half the previous one.
  size_t offset = 0;
  for (int32_t level = 0; level < image.mipLevels; ++level) {
    const size_t bytes = size_t(image.LevelByteCount(level));
    plan.levels.push_back({image.LevelWidth(level), image.LevelHeight(level), offset, bytes});
    offset += bytes;
  }
  return true;
}

bool ShouldBuildMipChain(const DecodedImage& image, const TextureUploadSettings& settings) {
  return settings.generateMipMaps && !settings.builtMipChain && IsPowerOfTwo(image.width) &&
         IsPowerOfTwo(image.height) && CanBuildMipChain(image);
}

uint64_t TextureMemorySize(int32_t width, int32_t height, int32_t bitsPerPixel, bool pixelsHeld) {
  return 60 + (pixelsHeld ? ImageBytes(width, height, bitsPerPixel) : 0);
}

uint64_t TextureDeviceMemorySize(int32_t width, int32_t height, int32_t bitsPerPixel, bool uploaded) {
  return uploaded ? ImageBytes(width, height, bitsPerPixel) : 0;
}
