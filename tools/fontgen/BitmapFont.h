#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/gencommon/Image.h"

// A rasterised font before it is written: glyph pictures with their metrics
// in page pixels, y growing downwards from the top of the line.
struct BitmapGlyph {
  uint32_t id = 0;   // character code 0..255
  int x = 0, y = 0;  // place on the page, filled by packing
  int width = 0, height = 0;
  int offsetX = 0;                // from the pen to the picture's left edge
  int offsetY = 0;                // from the line's top to the picture's top edge
  int advance = 0;                // pen movement after the glyph
  std::vector<uint8_t> coverage;  // width * height bytes, 255 = fully inside
};

struct KerningPair {
  uint32_t first = 0;
  uint32_t second = 0;
  int amount = 0;  // pixels added to the advance of first when second follows
};

struct BitmapFont {
  std::string faceName;
  int pixelSize = 0;
  int lineHeight = 0;
  int base = 0;  // from the top of a line to its base line
  std::vector<BitmapGlyph> glyphs;
  std::vector<KerningPair> kerning;
  std::string pageName;
  int pageWidth = 0, pageHeight = 0;
};
