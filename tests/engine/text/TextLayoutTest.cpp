#include <gtest/gtest.h>

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/text/TextLocalizer.h"
#include "tests/engine/text/TextTestSupport.h"

namespace {

class TextLayoutTest : public TextTest {
 protected:
  CEntityText* Text(const char* string) {
    CEntityText* text = Add<CEntityText>(nullptr);
    text->m_string.Set(string);
    return text;
  }
};

TEST_F(TextLayoutTest, KerningChangesTheDistanceOnlyForListedPairs) {
  EXPECT_EQ(TextLayout::Kerning(tables, 'A', 'V'), -3);
  EXPECT_EQ(TextLayout::Kerning(tables, 'V', 'A'), 0);
  EXPECT_EQ(TextLayout::Kerning(tables, 'B', 'V'), 0);
  struct Case {
    const char* string;
    float secondPen;  // pen position of the second character, font pixels
  };
  const Case cases[] = {{"AV", 9}, {"VA", 12}, {"BV", 10}, {"AB", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.string);
    CEntityText* text = Text(c.string);
    text->m_hadjust = -1;
    const std::vector<VertexSprite> v = LaidOut(text);
    ASSERT_EQ(v.size(), 8u);
    const float secondOffset = c.string[1] == 'A' ? 1.0f : 0.0f;
    EXPECT_FLOAT_EQ(Left(v, 1) - secondOffset, c.secondPen);
  }
  EXPECT_EQ(TextLayout::LineWidth(font, "AV"), 21);
  EXPECT_EQ(TextLayout::LineWidth(font, "VA"), 24);
}

TEST_F(TextLayoutTest, WidthsCountBlanksAsHalfALineAndExtraSpacingBetweenCharacters) {
  font.additionalSpacing = 2;
  struct Case {
    const char* string;
    int32_t width;
  };
  const Case cases[] = {
      {"aaa", 34},                // 10 + 2 + 10 + 2 + 10: nothing after the last one
      {"a a", 10 + 2 + 10 + 10},  // the blank is half the line height, with no spacing of its own
      {"a?a", 10 + 2 + 0 + 10},   // '?' is not in the font: skipped
      {"aa\naaaa", 22},           // only up to the line break
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.string);
    EXPECT_EQ(TextLayout::LineWidth(font, c.string), c.width);
  }
  EXPECT_EQ(TextLayout::TextHeight(font, "a\n\na"), 60);
}

TEST_F(TextLayoutTest, VerticalAdjustHangsCentresOrStandsTheBlockOnTheOrigin) {
  struct Case {
    int32_t vadjust;
    float firstTop;  // world y of the first line's top
  };
  // Two lines of 20: centred, the top is one line height above the origin.
  const Case cases[] = {{0, 20}, {-1, 0}, {1, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vadjust);
    CEntityText* text = Text("a\na");
    text->m_vadjust = c.vadjust;
    const std::vector<VertexSprite> v = LaidOut(text);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_FLOAT_EQ(Top(v, 0), c.firstTop);
    EXPECT_FLOAT_EQ(Top(v, 1), c.firstTop - 20);
    EXPECT_FLOAT_EQ(v[2].y, c.firstTop - 10);  // glyph 'a' is 10 high, growing downwards
  }
}

TEST_F(TextLayoutTest, HorizontalAdjustAlignsEveryLineWithoutABox) {
  struct Case {
    int32_t hadjust;
    float firstLeft, secondLeft;  // "aa" and "aaaa"
  };
  const Case cases[] = {{1, -20, -40}, {0, -10, -20}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hadjust);
    CEntityText* text = Text("aa\naaaa");
    text->m_hadjust = c.hadjust;
    const std::vector<VertexSprite> v = LaidOut(text);
    ASSERT_EQ(v.size(), 24u);
    EXPECT_FLOAT_EQ(Left(v, 0), c.firstLeft);
    EXPECT_FLOAT_EQ(Left(v, 2), c.secondLeft);
    if (c.hadjust == 1) {  // right adjusted: each line ends at the origin
      EXPECT_FLOAT_EQ(Right(v, 1), 0.0f);
      EXPECT_FLOAT_EQ(Right(v, 5), 0.0f);
    }
  }
}

TEST_F(TextLayoutTest, WrappedParagraphIsJustifiedToTheBoxAndKeepsOverLongWordsWhole) {
  // Words of 40, blanks of 10: four words fill 190 of the 200-unit box.
  const std::string longWord(25, 'a');
  const std::string paragraph = "aaaa aaaa aaaa aaaa aaaa aa " + longWord + " aaaa";
  CEntityText* text = Text(paragraph.c_str());
  text->m_width = 200;
  text->m_hadjust = -1;
  const std::vector<VertexSprite> v = LaidOut(text);
  const uint32_t glyphs = static_cast<uint32_t>(v.size() / 4);
  ASSERT_EQ(glyphs, 16u + 4 + 2 + 25 + 4);
  // Line 1 (glyphs 0..15) is stretched from the box's left edge to its right edge.
  EXPECT_FLOAT_EQ(Left(v, 0), -100.0f);
  EXPECT_FLOAT_EQ(Right(v, 15), 100.0f);
  EXPECT_FLOAT_EQ(Top(v, 15), 0.0f);
  // The widened blanks: 10 + trunc(10/3), 10 + trunc(7/2), 10 + 4.
  EXPECT_FLOAT_EQ(Left(v, 4) - Right(v, 3), 13.0f);
  EXPECT_FLOAT_EQ(Left(v, 8) - Right(v, 7), 13.0f);
  EXPECT_FLOAT_EQ(Left(v, 12) - Right(v, 11), 14.0f);
  // Line 2 ("aaaa aa", 70 of 200) is stretched too.
  EXPECT_FLOAT_EQ(Top(v, 16), -20.0f);
  EXPECT_FLOAT_EQ(Left(v, 16), -100.0f);
  EXPECT_FLOAT_EQ(Right(v, 21), 100.0f);
  // Line 3: the 250-unit word on a line of its own, unbroken, past the box.
  for (uint32_t g = 22; g < 47; ++g) EXPECT_FLOAT_EQ(Top(v, g), -40.0f) << g;
  EXPECT_FLOAT_EQ(Left(v, 22), -100.0f);
  EXPECT_FLOAT_EQ(Right(v, 46), 150.0f);
  // The last line keeps its natural spacing.
  EXPECT_FLOAT_EQ(Top(v, 47), -60.0f);
  EXPECT_FLOAT_EQ(Left(v, 48) - Left(v, 47), 10.0f);
}

TEST_F(TextLayoutTest, BoxAdjustPutsLinesAtItsEdgesOrCentre) {
  struct Case {
    int32_t hadjust;
    float left;
  };
  const Case cases[] = {{-1, -100}, {0, -20}, {1, 60}};  // "aaaa" is 40 wide in a 200 box
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hadjust);
    CEntityText* text = Text("aaaa");
    text->m_width = 200;
    text->m_hadjust = c.hadjust;
    const std::vector<VertexSprite> v = LaidOut(text);
    ASSERT_EQ(v.size(), 16u);
    EXPECT_FLOAT_EQ(Left(v, 0), c.left);
    EXPECT_FLOAT_EQ(Top(v, 0), 0.0f);  // a box starts at the origin whatever the vertical adjust
  }
}

TEST_F(TextLayoutTest, GlyphQuadsCarryTheirPageCoordinatesScaleAndColour) {
  font.scale = 0.5f;
  CEntityText* text = Text("A");
  text->m_hadjust = -1;
  text->m_vadjust = -1;
  text->m_color = Color(1, 1, 1, 0.5f);
  const std::vector<VertexSprite> v = LaidOut(text);
  ASSERT_EQ(v.size(), 4u);
  // 'A': offset (1, 2), 12 x 14, at (10, 0) of the page region at (64, 32) in 256 x 128.
  EXPECT_FLOAT_EQ(v[0].x, 0.5f);
  EXPECT_FLOAT_EQ(v[0].y, -1.0f);
  EXPECT_FLOAT_EQ(v[3].x, 6.5f);
  EXPECT_FLOAT_EQ(v[3].y, -8.0f);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f + 10.0f / 256);
  EXPECT_FLOAT_EQ(v[3].u, 0.25f + 22.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 0.25f);
  EXPECT_FLOAT_EQ(v[3].v, 0.25f + 14.0f / 128);
  // The own alpha counts twice: 0.5 x 0.5.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].color, 0x3FFFFFFFu);
}

TEST_F(TextLayoutTest, LongStringsPlaceABoundedNumberOfGlyphs) {
  const std::string huge(100000, 'a');
  CEntityText* text = Text(huge.c_str());
  EXPECT_EQ(text->LayoutGlyphs(font), TextLayout::kMaxTextGlyphs);
  EXPECT_EQ(TextLayout::LineWidth(font, huge.c_str()), static_cast<int32_t>(TextLayout::kMaxTextCharacters) * 10);
  const std::string manyLines(100000, '\n');
  EXPECT_EQ(Text(manyLines.c_str())->LayoutGlyphs(font), 0u);
}

TEST_F(TextLayoutTest, HashTextsAreLocalisedWhenTheTableHasThem) {
  struct Table : TextLocalizer {
    const char* Localize(const char* key) const override { return std::string(key) == "#greet" ? "aa" : nullptr; }
  } table;
  SetTextLocalizer(&table);
  EXPECT_STREQ(Text("#greet")->DisplayedString(), "aa");
  EXPECT_STREQ(Text("#missing")->DisplayedString(), "#missing");
  EXPECT_STREQ(Text("greet")->DisplayedString(), "greet");
  SetTextLocalizer(nullptr);
  EXPECT_STREQ(Text("#greet")->DisplayedString(), "#greet");
}

TEST_F(TextLayoutTest, DebugLayoutAlignsEachLineByItsWidth) {
  struct Case {
    int32_t align;
    float firstLeft, secondLeft;
  };
  const Case cases[] = {{-1, 100, 100}, {0, 90, 80}, {1, 80, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    GrowableArray<VertexSprite> out;
    ASSERT_EQ(TextLayout::LayoutAligned(font, "aa\naaaa", 100, 50, c.align, 0xFFFFFFFFu, out), 6u);
    EXPECT_FLOAT_EQ(out[0].x, c.firstLeft);
    EXPECT_FLOAT_EQ(out[8].x, c.secondLeft);
    EXPECT_FLOAT_EQ(out[0].y, 50.0f);
    EXPECT_FLOAT_EQ(out[8].y, 30.0f);
  }
}

}  // namespace
