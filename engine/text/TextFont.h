#pragma once

#include <cstdint>

#include "engine/fonts/BitmapFontFile.h"

class CResourceFont;

// What text layout reads of a font resource: the glyph and kerning tables, the
// extra spacing, and where the font's page sits (its sprite's region origin in
// the atlas, the atlas size and scale).
struct TextFont {
  const BitmapFontTables* tables = nullptr;
  const char* name = "";
  int32_t additionalSpacing = 0;
  float scale = 1.0f;  // world units per font pixel
  float u0 = 0.0f;     // the page region's top-left corner in texture coordinates
  float v0 = 0.0f;
  float textureWidth = 0.0f;  // atlas size, pixels
  float textureHeight = 0.0f;
  uint32_t texture = 0;        // GL name of the atlas page
  uint32_t secondTexture = 0;  // GL name of the alpha page, 0 if none
  bool uploaded = true;

  bool Usable() const { return tables != nullptr; }
};

// The view of font (unusable for none or a font without a sprite page of known size).
TextFont DescribeFont(const CResourceFont* font);
