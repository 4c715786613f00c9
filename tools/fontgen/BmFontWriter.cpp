#include "tools/fontgen/BmFontWriter.h"

#include <cstdio>

namespace {

class ByteWriter {
 public:
  void U8(unsigned value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
  void U16(unsigned value) {
    U8(value & 0xff);
    U8((value >> 8) & 0xff);
  }
  void S16(int value) { U16(static_cast<unsigned>(value) & 0xffff); }
  void U32(uint32_t value) {
    U16(value & 0xffff);
    U16(value >> 16);
  }
  void Text(const std::string& text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    U8(0);
  }
  // Starts a block; its size is filled in by EndBlock.
  void BeginBlock(unsigned type) {
    U8(type);
    m_blockStart = m_bytes.size();
    U32(0);
  }
  void EndBlock() {
    const uint32_t size = static_cast<uint32_t>(m_bytes.size() - m_blockStart - 4);
    for (int i = 0; i < 4; ++i) m_bytes[m_blockStart + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_blockStart = 0;
};

void WriteInfo(ByteWriter& out, const BitmapFont& font) {
  out.BeginBlock(1);
  out.S16(font.pixelSize);
  out.U8(0x80);                                    // flags: smooth (anti-aliased) glyphs
  out.U8(0);                                       // character set: none, codes are Latin-1
  out.U16(100);                                    // vertical stretch, percent
  out.U8(1);                                       // supersampling level
  for (int side = 0; side < 4; ++side) out.U8(0);  // padding up, right, down, left
  out.U8(0);                                       // horizontal spacing
  out.U8(0);                                       // vertical spacing
  out.U8(0);                                       // outline thickness
  out.Text(font.faceName);
  out.EndBlock();
}

void WriteCommon(ByteWriter& out, const BitmapFont& font) {
  out.BeginBlock(2);
  out.U16(font.lineHeight);
  out.U16(font.base);
  out.U16(font.pageWidth);
  out.U16(font.pageHeight);
  out.U16(1);  // pages
  out.U8(0);   // not packed into separate channels
  out.U8(0);   // alpha channel holds the glyphs
  out.U8(4);   // red, green and blue are one (white glyphs)
  out.U8(4);
  out.U8(4);
  out.EndBlock();
}

void WriteChars(ByteWriter& out, const BitmapFont& font) {
  out.BeginBlock(4);
  for (const BitmapGlyph& glyph : font.glyphs) {
    out.U32(glyph.id);
    out.U16(glyph.x);
    out.U16(glyph.y);
    out.U16(glyph.width);
    out.U16(glyph.height);
    out.S16(glyph.offsetX);
    out.S16(glyph.offsetY);
    out.S16(glyph.advance);
    out.U8(0);   // page
    out.U8(15);  // all channels
  }
  out.EndBlock();
}

void WriteKerning(ByteWriter& out, const BitmapFont& font) {
  out.BeginBlock(5);
  for (const KerningPair& pair : font.kerning) {
    out.U32(pair.first);
    out.U32(pair.second);
    out.S16(pair.amount);
  }
  out.EndBlock();
}

}  // namespace

std::vector<uint8_t> EncodeBmFont(const BitmapFont& font) {
  ByteWriter out;
  for (const char c : {'B', 'M', 'F'}) out.U8(static_cast<uint8_t>(c));
  out.U8(3);
  WriteInfo(out, font);
  WriteCommon(out, font);
  out.BeginBlock(3);
  out.Text(font.pageName + ".png");
  out.EndBlock();
  WriteChars(out, font);
  if (!font.kerning.empty()) WriteKerning(out, font);
  return out.Take();
}

bool FontFitsGameLimits(const BitmapFont& font) {
  const auto inSignedByte = [](int value) { return value >= -128 && value <= 127; };
  for (const BitmapGlyph& glyph : font.glyphs) {
    if (glyph.id > 255 || !inSignedByte(glyph.offsetX) || !inSignedByte(glyph.offsetY) || glyph.advance < 1 ||
        glyph.advance > 255) {
      fprintf(stderr, "%s: glyph %u does not fit the font limits (offset %d,%d, advance %d); use a smaller size\n",
              font.pageName.c_str(), glyph.id, glyph.offsetX, glyph.offsetY, glyph.advance);
      return false;
    }
  }
  for (const KerningPair& pair : font.kerning) {
    if (!inSignedByte(pair.amount)) {
      fprintf(stderr, "%s: kerning %u/%u of %d does not fit a signed byte\n", font.pageName.c_str(), pair.first,
              pair.second, pair.amount);
      return false;
    }
  }
  if (font.lineHeight <= 0 || font.lineHeight > 65535) {
    fprintf(stderr, "%s: line height %d is out of range\n", font.pageName.c_str(), font.lineHeight);
    return false;
  }
  return true;
}
