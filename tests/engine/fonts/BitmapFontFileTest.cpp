#include <gtest/gtest.h>

#include <string>

#include "engine/fonts/BitmapFontFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a binary font file block by block.
class FontFileBuilder {
 public:
  FontFileBuilder() : bytes{'B', 'M', 'F', 3} {}
  FontFileBuilder& Block(uint8_t type, const Bytes& data) {
    bytes.push_back(type);
    Put32(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return *this;
  }
  FontFileBuilder& Common(uint16_t lineHeight, uint16_t base, size_t size = 15) {
    Bytes data(size, 0);
    if (size >= 4)
      data[0] = uint8_t(lineHeight), data[1] = uint8_t(lineHeight >> 8), data[2] = uint8_t(base),
      data[3] = uint8_t(base >> 8);
    return Block(2, data);
  }
  static void Put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
  static void Put16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
  static Bytes Char(uint32_t id, uint16_t x, uint16_t y, uint16_t w, uint16_t h, int16_t xo, int16_t yo,
                    int16_t advance) {
    Bytes r;
    Put32(r, id);
    for (uint16_t v : {x, y, w, h, uint16_t(xo), uint16_t(yo), uint16_t(advance)}) Put16(r, v);
    r.push_back(0);
    r.push_back(15);
    return r;
  }
  static Bytes Kerning(uint32_t first, uint32_t second, int16_t amount) {
    Bytes r;
    Put32(r, first);
    Put32(r, second);
    Put16(r, uint16_t(amount));
    return r;
  }
  Bytes bytes;
};

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

}  // namespace

TEST(BitmapFontFileTest, ReadsCommonAndGlyphsAndIgnoresLargeCodes) {
  FontFileBuilder file;
  file.Block(1, Bytes(20, 7))
      .Common(32, 26)
      .Block(3, {'p', '.', 'p', 'n', 'g', 0})
      .Block(4, Concat({FontFileBuilder::Char('A', 10, 20, 12, 14, -2, 5, 13),
                        FontFileBuilder::Char(300, 1, 1, 1, 1, 1, 1, 1),
                        FontFileBuilder::Char(255, 0, 0, 3, 3, 0, 0, 200)}))
      .Block(9, Bytes(3, 0));
  BitmapFontTables tables;
  ASSERT_TRUE(ParseBitmapFont(file.bytes.data(), file.bytes.size(), "a.fnt", tables));
  EXPECT_EQ(tables.lineHeight, 32);
  EXPECT_EQ(tables.base, 26);
  const FontGlyph& a = tables.glyphs[int('A')];
  EXPECT_EQ(a.x, 10);
  EXPECT_EQ(a.y, 20);
  EXPECT_EQ(a.width, 12);
  EXPECT_EQ(a.height, 14);
  EXPECT_EQ(a.xOffset, -2);
  EXPECT_EQ(a.yOffset, 5);
  EXPECT_EQ(a.advance, 13);
  EXPECT_EQ(tables.glyphs[255].advance, 200);
  EXPECT_EQ(tables.glyphs[300 & 255].advance, 0);  // 300 does not wrap onto 44
}

TEST(BitmapFontFileTest, OutOfOrderKerningBecomesOneSortedRangePerCharacter) {
  FontFileBuilder file;
  file.Block(5, Concat({FontFileBuilder::Kerning('B', 'x', -1), FontFileBuilder::Kerning('A', 'v', -2),
                        FontFileBuilder::Kerning(300, 'A', 9), FontFileBuilder::Kerning('B', 'a', -3),
                        FontFileBuilder::Kerning('A', 'T', -4), FontFileBuilder::Kerning('B', 'o', 4)}));
  BitmapFontTables tables;
  ASSERT_TRUE(ParseBitmapFont(file.bytes.data(), file.bytes.size(), "k.fnt", tables));
  ASSERT_EQ(tables.kerning.size(), 5u);
  const FontGlyph& a = tables.glyphs[int('A')];
  const FontGlyph& b = tables.glyphs[int('B')];
  EXPECT_EQ(a.kerningStart, 0);
  EXPECT_EQ(a.kerningCount, 2);
  EXPECT_EQ(b.kerningStart, 2);
  EXPECT_EQ(b.kerningCount, 3);
  const std::pair<int, int> expected[] = {{'T', -4}, {'v', -2}, {'a', -3}, {'o', 4}, {'x', -1}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(tables.kerning[i].second, expected[i].first) << i;
    EXPECT_EQ(tables.kerning[i].amount, expected[i].second) << i;
  }
  EXPECT_EQ(tables.glyphs[300 & 255].kerningCount, 0);
}

TEST(BitmapFontFileTest, EveryLoadStartsFromEmptyTables) {
  FontFileBuilder first;
  first.Common(40, 30)
      .Block(4, FontFileBuilder::Char('A', 1, 2, 3, 4, 0, 0, 5))
      .Block(5, FontFileBuilder::Kerning('A', 'B', 1));
  FontFileBuilder second;
  second.Block(4, FontFileBuilder::Char('C', 1, 2, 3, 4, 0, 0, 6));
  BitmapFontTables tables;
  ASSERT_TRUE(ParseBitmapFont(first.bytes.data(), first.bytes.size(), "1.fnt", tables));
  ASSERT_TRUE(ParseBitmapFont(second.bytes.data(), second.bytes.size(), "2.fnt", tables));
  EXPECT_EQ(tables.glyphs[int('A')].advance, 0);
  EXPECT_EQ(tables.glyphs[int('A')].kerningCount, 0);
  EXPECT_EQ(tables.glyphs[int('C')].advance, 6);
  EXPECT_TRUE(tables.kerning.empty());
  EXPECT_EQ(tables.lineHeight, 0);
  // A wrong signature or version reads nothing and leaves empty tables.
  Bytes wrongVersion = first.bytes;
  wrongVersion[3] = 2;
  EXPECT_FALSE(ParseBitmapFont(wrongVersion.data(), wrongVersion.size(), "old.fnt", tables));
  EXPECT_EQ(tables.glyphs[int('C')].advance, 0);
  EXPECT_FALSE(ParseBitmapFont(first.bytes.data(), 3, "tiny.fnt", tables));
}

TEST(BitmapFontFileTest, BlocksAreBoundedByTheBytesLeft) {
  // A common block of 3 bytes is ignored.
  FontFileBuilder shortCommon;
  shortCommon.Common(40, 30, 3).Block(4, FontFileBuilder::Char('A', 1, 2, 3, 4, 0, 0, 5));
  BitmapFontTables tables;
  ASSERT_TRUE(ParseBitmapFont(shortCommon.bytes.data(), shortCommon.bytes.size(), "c.fnt", tables));
  EXPECT_EQ(tables.lineHeight, 0);
  EXPECT_EQ(tables.glyphs[int('A')].advance, 5);
  // A chars block claiming more than the file holds keeps its complete records.
  FontFileBuilder truncated;
  truncated.Block(
      4, Concat({FontFileBuilder::Char('A', 1, 2, 3, 4, 0, 0, 5), FontFileBuilder::Char('B', 1, 2, 3, 4, 0, 0, 7)}));
  truncated.bytes[5] = 0xff, truncated.bytes[6] = 0xff, truncated.bytes[7] = 0xff, truncated.bytes[8] = 0x7f;
  truncated.bytes.resize(truncated.bytes.size() - 3);
  ASSERT_TRUE(ParseBitmapFont(truncated.bytes.data(), truncated.bytes.size(), "t.fnt", tables));
  EXPECT_EQ(tables.glyphs[int('A')].advance, 5);
  EXPECT_EQ(tables.glyphs[int('B')].advance, 0);
  // Every prefix of a valid file parses without reading past its end.
  FontFileBuilder full;
  full.Common(40, 30)
      .Block(4, FontFileBuilder::Char('A', 1, 2, 3, 4, 0, 0, 5))
      .Block(5, FontFileBuilder::Kerning('A', 'B', 1));
  for (size_t length = 4; length <= full.bytes.size(); ++length)
    EXPECT_TRUE(ParseBitmapFont(full.bytes.data(), length, "p.fnt", tables)) << length;
}
