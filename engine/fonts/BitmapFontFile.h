#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One character of a bitmap font, indexed by its 8-bit code.
struct FontGlyph {
  uint16_t x = 0;  // position in the page, pixels
  uint16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  int8_t xOffset = 0;  // where the glyph is drawn relative to the pen
  int8_t yOffset = 0;
  uint8_t advance = 0;        // 0: the character is not in the font
  uint16_t kerningStart = 0;  // the glyph's range in the kerning table
  uint16_t kerningCount = 0;
};

// Adjustment when the glyph owning the entry is followed by `second`.
struct FontKerning {
  uint8_t second = 0;
  int8_t amount = 0;
};

struct BitmapFontTables {
  static constexpr uint32_t kGlyphCount = 256;
  // The glyph ranges index the kerning table with 16 bits, so it never grows
  // past this many entries.
  static constexpr uint32_t kMaxKerningEntries = 65535;

  FontGlyph glyphs[kGlyphCount];
  std::vector<FontKerning> kerning;  // every character's pairs contiguous, sorted by second
  int32_t lineHeight = 0;
  int32_t base = 0;

  void Clear() { *this = BitmapFontTables(); }
};

// Parses a binary font file ("BMF" and version 3, then blocks of type, 32-bit
// size and data). The tables are cleared first, so a failed parse leaves them
// empty. Blocks are cut to the bytes left; a common block shorter than 4 bytes
// is ignored; characters and kerning pairs for codes of 256 and above are
// ignored. Returns false, with a log line naming fileName, for a wrong
// signature or version.
bool ParseBitmapFont(const uint8_t* data, size_t size, const char* fileName, BitmapFontTables& tables);
