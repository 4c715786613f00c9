#pragma once

#include <string>

// What one font file of the game is made from. The double-resolution variant
// uses twice every pixel measure.
struct FontRecipe {
  std::string name;    // font name: fonts/<name>.fnt, page sprite font_<name>
  std::string face;    // TrueType file name, looked up in the font folders
  int pixelSize = 0;   // em size in pixels at single resolution
  bool latin1 = true;  // codes 32..126 and 160..255; false: 32..126 only
  int tracking = 0;    // extra advance per glyph, pixels
  int glowRadius = 0;  // > 0: glyphs are soft halos of this radius (pixels)
};

// Reads a recipe: lines "face FILE", "size N", "chars ascii|latin1",
// "tracking N", "glow N". The font name is the file's base name. False (with
// a message on stderr) on a missing file, an unknown statement or a bad value.
bool ReadFontRecipe(const std::string& path, FontRecipe& recipe);
