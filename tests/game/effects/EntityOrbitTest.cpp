/*
 * Checks the ring strip an orbit draws: where its vertices lie, how the sprite's region runs along
 * the arc, and which segment counts it accepts. Start and end are fractions of a turn that begin
 * below the centre and pass left, top and right at 0.25, 0.5 and 0.75. Each segment adds two
 * triangles, and the vertices come in pairs, outer then inner, one pair more than there are
 * segments.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/effects/EntityOrbit.h"
#include "tests/game/effects/EffectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class OrbitTest : public EffectsTest {
 protected:
  // Radius 100 and thickness 10 put the edges at 105 and 95. The sprite is a region inside its
  // page, so texture coordinates that ignored the region would show.
  CEntityOrbit* AddOrbit(float start, float end, uint32_t segments) {
    CEntityOrbit* orbit = Add<CEntityOrbit>(nullptr, "orbit");
    orbit->m_radius = 100.0f;
    orbit->m_thickness = 10.0f;
    orbit->m_start = start;
    orbit->m_end = end;
    orbit->m_segmentsNum = segments;
    orbit->m_sprite.Set(Region());
    return orbit;
  }
  static void ExpectAt(const VertexSprite& v, Vector2 p) {
    EXPECT_NEAR(v.x, p.x, 1e-3f);
    EXPECT_NEAR(v.y, p.y, 1e-3f);
  }
};

TEST_F(OrbitTest, HalfRingRunsFromLeftOverTheTopToTheRight) {
  CEntityOrbit* orbit = AddOrbit(0.25f, 0.75f, 4);
  DrawOne(orbit);
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).indexBuffer, render.Tables().StripIndexBuffer());
  EXPECT_EQ(Command(0).primitiveCount, 8);
  // Four segments give 5 pairs, 45 degrees apart; v[4] opens the third pair, at the top.
  const std::vector<VertexSprite> v = Vertices(Command(0), 10);
  // Outer vertices at radius 105, inner at 95: (-r, 0), then (0, r) halfway, then (r, 0).
  ExpectAt(v[0], {-105.0f, 0.0f});
  ExpectAt(v[1], {-95.0f, 0.0f});
  ExpectAt(v[4], {0.0f, 105.0f});
  ExpectAt(v[8], {105.0f, 0.0f});
  ExpectAt(v[9], {95.0f, 0.0f});
  // The sprite's region is 40..60 x 30..40 of a 256 x 128 page: left edge at the start,
  // the middle along the arc, the right edge at the end; top outside, bottom inside.
  EXPECT_FLOAT_EQ(v[0].u, 40.0f / 256);
  EXPECT_FLOAT_EQ(v[4].u, 50.0f / 256);
  EXPECT_FLOAT_EQ(v[8].u, 60.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 30.0f / 128);
  EXPECT_FLOAT_EQ(v[1].v, 40.0f / 128);
}

TEST_F(OrbitTest, FullRingStartsAndEndsBelowTheCentre) {
  CEntityOrbit* orbit = AddOrbit(0.0f, 1.0f, 32);
  orbit->m_position = {10.0f, 20.0f};
  DrawOne(orbit);
  ASSERT_EQ(CommandCount(), 1u);
  // 33 pairs for 32 segments: the last pair, from v[64], repeats the position of the first to
  // close the ring, at y = 20 - 105 = -85.
  const std::vector<VertexSprite> v = Vertices(Command(0), 66);
  ExpectAt(v[0], {10.0f, -85.0f});
  ExpectAt(v[64], {10.0f, -85.0f});
  // Local bounds leave out the orbit's position and reach to the outer edge, radius plus half the
  // thickness.
  const Rect bounds = orbit->GetLocalBounds();
  EXPECT_EQ(bounds, Rect(-105.0f, -105.0f, 105.0f, 105.0f));
}

TEST_F(OrbitTest, TemplateSegmentCountIsHeldToWhatOneStripDraws) {
  struct Case {
    const char* text;
    uint32_t segments;
    const char* logged;  // null: nothing to say
  };
  const Case cases[] = {
      {"0", 1, "CEntityOrbit 'o': m_segmentsNum 0 out of range, using 1\n"},
      {"100000", 512, "CEntityOrbit 'o': m_segmentsNum 100000 out of range, using 512\n"},
      {"512", 512, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    const std::string text = std::string("\"o\" = { \"className\" = \"CEntityOrbit\" \"m_name\" = \"o\" ") +
                             "\"m_segmentsNum\" = \"" + c.text + "\" }";
    auto* orbit = ObjectCast<CEntityOrbit>(Instance(text.c_str()));
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->m_segmentsNum, c.segments);
    // The limit of 512 itself is accepted, so that case requires that no correction is logged.
    if (c.logged)
      EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    else
      EXPECT_EQ(log.CountContaining("out of range"), 0) << log.All();
    orbit->m_sprite.Set(Region());
    // Commands of earlier cases stay in the frame, so the new one is found at the index the count
    // had before drawing.
    const uint32_t before = CommandCount();
    DrawOne(orbit);
    ASSERT_EQ(CommandCount(), before + 1);
    EXPECT_EQ(Command(before).primitiveCount, 2 * c.segments);
  }
}

TEST_F(OrbitTest, WithoutASpriteNothingIsDrawn) {
  CEntityOrbit* orbit = AddOrbit(0.0f, 1.0f, 8);
  // AddOrbit has already set a sprite, so it is taken away here to leave the other settings
  // drawable.
  orbit->m_sprite.Set(nullptr);
  DrawOne(orbit);
  EXPECT_EQ(CommandCount(), 0u);
}

}  // namespace
