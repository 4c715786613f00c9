#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace TextLayout {
namespace {

struct PlacedGlyph {
  uint8_t character;
  float x;  // pen position, font pixels from the line's start
};

template <typename T>
void Truncate(GrowableArray<T>& array, uint32_t count) {
  while (array.Count() > count) array.RemoveAt(array.Count() - 1);
}

uint32_t TextLength(const char* text) { return static_cast<uint32_t>(strnlen(text, kMaxTextCharacters)); }

uint32_t LineEnd(const char* text, uint32_t start, uint32_t length) {
  uint32_t end = start;
  while (end < length && text[end] != '\n') ++end;
  return end;
}

int32_t SpaceWidth(const TextFont& font) { return font.tables->lineHeight / 2; }

const FontGlyph& GlyphOf(const TextFont& font, char c) { return font.tables->glyphs[static_cast<uint8_t>(c)]; }

// How far the pen moves after the character at index i of a line ending at end.
int32_t AdvanceAt(const TextFont& font, const char* text, uint32_t i, uint32_t end) {
  const uint8_t c = static_cast<uint8_t>(text[i]);
  if (c == ' ') return SpaceWidth(font);
  const FontGlyph& glyph = font.tables->glyphs[c];
  if (glyph.advance == 0) return 0;
  int32_t advance = glyph.advance;
  if (i + 1 < end) advance += Kerning(*font.tables, c, static_cast<uint8_t>(text[i + 1])) + font.additionalSpacing;
  return advance;
}

// Walks text[start, end) without wrapping: appends the glyphs it places, returns the line's width.
int32_t WalkLine(const TextFont& font, const char* text, uint32_t start, uint32_t end,
                 GrowableArray<PlacedGlyph>* placed) {
  int32_t x = 0;
  for (uint32_t i = start; i < end; ++i) {
    if (placed && text[i] != ' ' && GlyphOf(font, text[i]).advance != 0)
      placed->Append({static_cast<uint8_t>(text[i]), static_cast<float>(x)});
    x += AdvanceAt(font, text, i, end);
  }
  return x;
}

// Appends the quad of one glyph whose pen sits at (x, y) font pixels, moved by origin (world units).
void EmitGlyph(const TextFont& font, uint8_t c, float x, float y, Vector2 origin, uint32_t color,
               GrowableArray<VertexSprite>& out) {
  const FontGlyph& g = font.tables->glyphs[c];
  const float s = font.scale;
  const float x0 = (x + static_cast<float>(g.xOffset)) * s + origin.x;
  const float x1 = x0 + static_cast<float>(g.width) * s;
  const float y0 = -(y + static_cast<float>(g.yOffset)) * s + origin.y;
  const float y1 = y0 - static_cast<float>(g.height) * s;
  const float tw = font.textureWidth > 0.0f ? font.textureWidth : 1.0f;
  const float th = font.textureHeight > 0.0f ? font.textureHeight : 1.0f;
  const float u0 = font.u0 + static_cast<float>(g.x) / tw;
  const float u1 = font.u0 + static_cast<float>(g.x + g.width) / tw;
  const float v0 = font.v0 + static_cast<float>(g.y) / th;
  const float v1 = font.v0 + static_cast<float>(g.y + g.height) / th;
  out.Append({x0, y0, color, u0, v0});
  out.Append({x1, y0, color, u1, v0});
  out.Append({x0, y1, color, u0, v1});
  out.Append({x1, y1, color, u1, v1});
}

// One laid-out line: its glyphs, the glyph count before each of its spaces, its
// width and the width it lacks to fill a box.
struct Line {
  GrowableArray<PlacedGlyph> glyphs;
  GrowableArray<uint32_t> spacesBefore;
  float width = 0.0f;
  float leftover = 0.0f;
  uint32_t next = 0;  // where the following line starts in the text
  bool wrapped = false;
};

// Lays out text[start, end) up to the point where it has to wrap into a box boxPixels wide (0: no box).
void BuildLine(const TextFont& font, const char* text, uint32_t start, uint32_t end, float boxPixels, Line& line) {
  line.glyphs.Clear();
  line.spacesBefore.Clear();
  line.wrapped = false;
  line.leftover = 0.0f;
  float x = 0.0f;
  float widthAtLastSpace = 0.0f;
  uint32_t lastSpace = end;
  uint32_t glyphsAtLastSpace = 0;
  for (uint32_t i = start; i < end; ++i) {
    const char c = text[i];
    if (c == ' ') {
      line.spacesBefore.Append(line.glyphs.Count());
      lastSpace = i;
      widthAtLastSpace = x;
      glyphsAtLastSpace = line.glyphs.Count();
      x += static_cast<float>(SpaceWidth(font));
      continue;
    }
    const FontGlyph& glyph = GlyphOf(font, c);
    if (glyph.advance == 0) continue;
    if (boxPixels > 0.0f && boxPixels < x + static_cast<float>(glyph.advance) && lastSpace != end) {
      // The line ends at its last space; the rest starts the next line.
      line.wrapped = true;
      line.width = widthAtLastSpace;
      line.leftover = std::max(0.0f, boxPixels - widthAtLastSpace);
      Truncate(line.glyphs, glyphsAtLastSpace);
      Truncate(line.spacesBefore, line.spacesBefore.Count() - 1);  // the breaking space is not part of the line
      line.next = lastSpace + 1;
      return;
    }
    line.glyphs.Append({static_cast<uint8_t>(c), x});
    x += static_cast<float>(AdvanceAt(font, text, i, end));
  }
  line.width = x;
  line.next = end;
}

}  // namespace

int32_t Kerning(const BitmapFontTables& tables, uint8_t c, uint8_t next) {
  const FontGlyph& glyph = tables.glyphs[c];
  const size_t first = glyph.kerningStart;
  const size_t last = std::min(first + glyph.kerningCount, tables.kerning.size());
  for (size_t k = first; k < last; ++k)
    if (tables.kerning[k].second == next) return tables.kerning[k].amount;
  return 0;
}

int32_t LineWidth(const TextFont& font, const char* text) {
  if (!font.Usable() || !text) return 0;
  const uint32_t length = TextLength(text);
  return WalkLine(font, text, 0, LineEnd(text, 0, length), nullptr);
}

int32_t TextHeight(const TextFont& font, const char* text) {
  if (!font.Usable() || !text) return 0;
  const uint32_t length = TextLength(text);
  int32_t lines = 1;
  for (uint32_t i = 0; i < length; ++i) lines += text[i] == '\n' ? 1 : 0;
  return font.tables->lineHeight * lines;
}

uint32_t Layout(const TextFont& font, const char* text, const Options& options, GrowableArray<VertexSprite>& out) {
  if (!font.Usable() || !text || !(font.scale > 0.0f)) return 0;
  const uint32_t length = TextLength(text);
  const bool box = options.boxWidth > 0.0f;
  const float boxPixels = box ? options.boxWidth / font.scale : 0.0f;
  // Without a box the block hangs from, centres on or stands on the origin.
  const float height = static_cast<float>(TextHeight(font, text));
  float y = box ? 0.0f : std::trunc(height * static_cast<float>(options.vadjust + 1) * -0.5f);
  // With a box the lines start from its left edge, centre or right edge.
  const float boxShift = !box                    ? 0.0f
                         : options.hadjust == -1 ? -boxPixels * 0.5f
                         : options.hadjust == 0  ? 0.0f
                                                 : boxPixels * 0.5f;
  uint32_t placed = 0;
  Line line;
  uint32_t lineStart = 0;
  while (placed < kMaxTextGlyphs) {
    const uint32_t end = LineEnd(text, lineStart, length);
    uint32_t start = lineStart;
    do {
      BuildLine(font, text, start, end, boxPixels, line);
      float startX = 0.0f;
      if (options.hadjust != -1) {
        const float h = line.width + line.leftover;
        startX = options.hadjust == 0 ? -h * 0.5f : -h;
      }
      startX += boxShift;
      // Justification: each space of a wrapped line widens by its share of the missing width.
      float remaining = line.wrapped ? line.leftover : 0.0f;
      uint32_t spacesLeft = line.spacesBefore.Count();
      uint32_t nextSpace = 0;
      float extra = 0.0f;
      for (uint32_t g = 0; g < line.glyphs.Count() && placed < kMaxTextGlyphs; ++g) {
        while (remaining > 0.0f && nextSpace < line.spacesBefore.Count() && line.spacesBefore[nextSpace] <= g) {
          const float add = std::trunc(remaining / static_cast<float>(spacesLeft));
          extra += add;
          remaining -= add;
          --spacesLeft;
          ++nextSpace;
        }
        EmitGlyph(font, line.glyphs[g].character, startX + line.glyphs[g].x + extra, y, {}, options.color, out);
        ++placed;
      }
      y += static_cast<float>(font.tables->lineHeight);
      start = line.next;
    } while (line.wrapped && placed < kMaxTextGlyphs);
    if (end >= length) break;
    lineStart = end + 1;
  }
  return placed;
}

uint32_t LayoutAligned(const TextFont& font, const char* text, float x, float y, int32_t align, uint32_t color,
                       GrowableArray<VertexSprite>& out) {
  if (!font.Usable() || !text || !(font.scale > 0.0f)) return 0;
  const uint32_t length = TextLength(text);
  GrowableArray<PlacedGlyph> glyphs;
  uint32_t placed = 0;
  float lineY = 0.0f;
  uint32_t start = 0;
  while (placed < kMaxTextGlyphs) {
    const uint32_t end = LineEnd(text, start, length);
    glyphs.Clear();
    const float width = static_cast<float>(WalkLine(font, text, start, end, &glyphs));
    const float startX = align == -1 ? 0.0f : align == 0 ? -width * 0.5f : -width;
    for (uint32_t g = 0; g < glyphs.Count() && placed < kMaxTextGlyphs; ++g, ++placed)
      EmitGlyph(font, glyphs[g].character, startX + glyphs[g].x, lineY, {x, y}, color, out);
    lineY += static_cast<float>(font.tables->lineHeight);
    if (end >= length) break;
    start = end + 1;
  }
  return placed;
}

}  // namespace TextLayout
