#include "tools/fontgen/FontRasteriser.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::vector<uint32_t> CharacterCodes(bool latin1) {
  std::vector<uint32_t> codes;
  for (uint32_t code = 32; code <= 126; ++code) codes.push_back(code);
  if (latin1)
    for (uint32_t code = 160; code <= 255; ++code) codes.push_back(code);
  return codes;
}

// Spreads the glyph's coverage into a soft halo: a Gaussian blur of the
// shape, slightly brightened so the halo reads at a glance. The picture grows by the
// radius on every side, and the offsets move to keep it centred on the glyph.
void MakeHalo(BitmapGlyph& glyph, int radius) {
  const float sigma = std::max(radius / 2.5f, 0.5f);
  std::vector<float> kernel(2 * radius + 1);
  float total = 0;
  for (int i = -radius; i <= radius; ++i) total += kernel[i + radius] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (float& weight : kernel) weight /= total;

  const int width = glyph.width + 2 * radius;
  const int height = glyph.height + 2 * radius;
  std::vector<float> plane(static_cast<size_t>(width) * height, 0.0f);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x)
      plane[(y + radius) * width + x + radius] = glyph.coverage[y * glyph.width + x] / 255.0f;
  std::vector<float> pass(plane.size(), 0.0f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        if (x + k >= 0 && x + k < width) sum += plane[y * width + x + k] * kernel[k + radius];
      pass[y * width + x] = sum;
    }
  glyph.coverage.assign(plane.size(), 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int k = -radius; k <= radius; ++k)
        if (y + k >= 0 && y + k < height) sum += pass[(y + k) * width + x] * kernel[k + radius];
      const float halo = std::min(1.0f, sum * 1.3f);
      glyph.coverage[y * width + x] = static_cast<uint8_t>(std::lround(halo * 255.0f));
    }
  glyph.width = width;
  glyph.height = height;
  glyph.offsetX -= radius;
  glyph.offsetY -= radius;
}

bool RasteriseGlyph(FT_Face face, uint32_t code, int base, int tracking, BitmapGlyph& glyph) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return false;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return false;
  glyph.id = code;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.offsetX = slot->bitmap_left;
  glyph.offsetY = base - slot->bitmap_top;
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6) + tracking;
  glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
  for (int y = 0; y < glyph.height; ++y)
    for (int x = 0; x < glyph.width; ++x) glyph.coverage[y * glyph.width + x] = bitmap.buffer[y * bitmap.pitch + x];
  return true;
}

void ReadKerning(FT_Face face, BitmapFont& font) {
  if (!FT_HAS_KERNING(face)) return;
  for (const BitmapGlyph& left : font.glyphs)
    for (const BitmapGlyph& right : font.glyphs) {
      FT_Vector delta{0, 0};
      if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left.id), FT_Get_Char_Index(face, right.id), FT_KERNING_DEFAULT,
                         &delta) != 0)
        continue;
      const int amount = static_cast<int>(delta.x >> 6);
      if (amount != 0) font.kerning.push_back({left.id, right.id, amount});
    }
}

}  // namespace

FontRasteriser::FontRasteriser() {
  if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
}

FontRasteriser::~FontRasteriser() {
  if (m_library) FT_Done_FreeType(m_library);
}

bool FontRasteriser::Rasterise(const std::string& facePath, const FontRecipe& recipe, int scale, BitmapFont& font) {
  FT_Face face = nullptr;
  if (!m_library || FT_New_Face(m_library, facePath.c_str(), 0, &face) != 0) {
    fprintf(stderr, "Unable to open font face '%s'\n", facePath.c_str());
    return false;
  }
  const int pixelSize = recipe.pixelSize * scale;
  if (FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0 || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    fprintf(stderr, "Unable to size font face '%s' to %d pixels\n", facePath.c_str(), pixelSize);
    FT_Done_Face(face);
    return false;
  }
  font = BitmapFont{};
  font.faceName =
      std::string(face->family_name ? face->family_name : "") + " " + (face->style_name ? face->style_name : "");
  font.pixelSize = pixelSize;
  font.base = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  font.lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
  for (const uint32_t code : CharacterCodes(recipe.latin1)) {
    BitmapGlyph glyph;
    if (!RasteriseGlyph(face, code, font.base, recipe.tracking * scale, glyph)) continue;
    if (recipe.glowRadius > 0 && glyph.width > 0) MakeHalo(glyph, recipe.glowRadius * scale);
    font.glyphs.push_back(std::move(glyph));
  }
  ReadKerning(face, font);
  FT_Done_Face(face);
  return !font.glyphs.empty();
}
