#include "tools/vgtool/FontCommands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/fonts/BitmapFontFile.h"
#include "tools/vgtool/VgtoolIo.h"

// Prints the tables a font file loads into: line height, base, every glyph
// with an advance, then the kerning table in order; "failed" for a file that
// is not a version 3 binary font.
int RunFontDump(int argc, char** argv) {
  if (argc != 1) {
    fprintf(stderr, "usage: vgtool font-dump FILE\n");
    return 2;
  }
  std::string contents;
  if (!ReadInputFile(argv[0], contents)) return 1;
  auto tables = std::make_unique<BitmapFontTables>();
  if (!ParseBitmapFont(reinterpret_cast<const uint8_t*>(contents.data()), contents.size(), argv[0], *tables)) {
    printf("failed\n");
    fprintf(stderr, "vgtool: '%s' is not a binary font\n", argv[0]);
    return 1;
  }
  printf("line_height %d\nbase %d\n", tables->lineHeight, tables->base);
  for (uint32_t code = 0; code < BitmapFontTables::kGlyphCount; ++code) {
    const FontGlyph& g = tables->glyphs[code];
    if (g.advance == 0) continue;
    printf("glyph %u %u %u %u %u %d %d %u %u %u\n", code, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.advance,
           g.kerningStart, g.kerningCount);
  }
  for (uint32_t first = 0; first < BitmapFontTables::kGlyphCount; ++first) {
    const FontGlyph& g = tables->glyphs[first];
    for (uint32_t i = g.kerningStart; i < uint32_t(g.kerningStart) + g.kerningCount; ++i)
      printf("kern %u %u %d\n", first, tables->kerning[i].second, tables->kerning[i].amount);
  }
  return 0;
}
