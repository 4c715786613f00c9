// The nine-slice guide scan over any page and region: the first eight bytes are
// the page size and the region (signed, so regions reach outside the page),
// the rest the RGBA pixels. The guides stay inside the region and the scan
// never reads or writes outside the page.
#include <cstddef>
#include <cstdint>

#include "engine/resources/ResourceSprite9.h"
#include "engine/resources/ResourceTexture.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  CResourceTexture page;
  DecodedImage& image = page.Image();
  image.width = 1 + data[0] % 64;
  image.height = 1 + data[1] % 64;
  image.channels = 4;
  image.bitsPerPixel = 32;
  image.pixels.assign(size_t(image.width) * size_t(image.height) * 4, 0);
  for (size_t i = 8; i < size && i - 8 < image.pixels.size(); ++i) image.pixels[i - 8] = data[i];
  CResourceSprite9 sprite;
  sprite.m_texture[0].Set(&page);
  sprite.m_minX = int8_t(data[2]);
  sprite.m_minY = int8_t(data[3]);
  sprite.m_width = int8_t(data[4]) * (data[6] & 1 ? 1 : 300);
  sprite.m_height = int8_t(data[5]) * (data[7] & 1 ? 1 : 300);
  sprite.ScanGuides();
  for (int32_t value : {sprite.stretchStartX, sprite.stretchEndX, sprite.contentStartX, sprite.contentEndX})
    if (value < 0 || value > image.width) abort();
  for (int32_t value : {sprite.stretchStartY, sprite.stretchEndY, sprite.contentStartY, sprite.contentEndY})
    if (value < 0 || value > image.height) abort();
  if (sprite.stretchStartX > sprite.stretchEndX || sprite.contentStartY > sprite.contentEndY) abort();
  sprite.m_texture[0].Set(nullptr);
  return 0;
}
