#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/flares/EntityFlare.h"
#include "tests/engine/flares/FlareTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TemplateText.h"

namespace {

class FlareDrawTest : public FlareTest {
 protected:
  CEntityFlare* AddFlare(Vector2 position, bool rays, bool halos) {
    auto* flare = Add<CEntityFlare>(nullptr, "flare");
    flare->m_position = position;
    flare->m_flareSprite.Set(Square("glow"));
    if (rays) flare->m_raySprite.Set(Square("ray"));
    if (halos) flare->m_haloSprite.Set(Square("halo"));
    return flare;
  }
  // The centre of command i's quad.
  Vector2 CenterOf(uint32_t i) {
    const std::vector<VertexSprite> v = Vertices(Command(i), 4);
    return {(v[0].x + v[3].x) / 2.0f, (v[0].y + v[3].y) / 2.0f};
  }
  // The direction, in degrees, of command i's bottom edge.
  float AngleOf(uint32_t i) {
    const std::vector<VertexSprite> v = Vertices(Command(i), 4);
    float degrees = std::atan2(v[1].y - v[0].y, v[1].x - v[0].x) * 180.0f / std::numbers::pi_v<float>;
    return degrees < -0.01f ? degrees + 360.0f : degrees;
  }
};

TEST_F(FlareDrawTest, FlareRaysAndHalosAreOneAdditiveQuadEach) {
  CEntityFlare* flare = AddFlare({260.0f, 240.0f}, true, true);
  flare->m_rayRotation = 10.0f;
  flare->m_masterScale = 2.0f;
  flare->m_masterRGB[0] = 0.5f;
  flare->m_flareRGB[1] = 0.5f;
  flare->m_masterAlpha = 0.5f;
  flare->m_layer = 4;
  DrawOne(flare);
  ASSERT_EQ(CommandCount(), 9u);  // 1 + 4 rays + 4 halos
  for (uint32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(Command(i).blendMode, 3);
    EXPECT_EQ(Command(i).layer, 4);
    EXPECT_EQ(Command(i).indexBuffer, render.Tables().QuadIndexBuffer(1));
  }
  // The flare: centred on its position, 16 x 2 units wide, colour master x own.
  const std::vector<VertexSprite> glow = Vertices(Command(0), 4);
  EXPECT_FLOAT_EQ(glow[0].x, 244.0f);
  EXPECT_FLOAT_EQ(glow[3].x, 276.0f);
  EXPECT_EQ(glow[0].color, 0x7FFF7F7Fu);
  EXPECT_FLOAT_EQ(glow[0].u, 32.0f / 128);
  EXPECT_FLOAT_EQ(glow[0].v, 80.0f / 128);
  // Rays turned 10, 100, 190, 280 degrees, each starting at the flare's position.
  const float angles[4] = {10.0f, 100.0f, 190.0f, 280.0f};
  for (uint32_t r = 0; r < 4; ++r) {
    EXPECT_NEAR(AngleOf(1 + r), angles[r], 1e-3f) << r;
    const std::vector<VertexSprite> v = Vertices(Command(1 + r), 4);
    EXPECT_NEAR((v[0].x + v[2].x) / 2.0f, 260.0f, 1e-3f);
    EXPECT_NEAR((v[0].y + v[2].y) / 2.0f, 240.0f, 1e-3f);
  }
  // Halos on the line through (160, 240): position factors 1, 1/3, -1/3, -1.
  const float xs[4] = {260.0f, 193.333f, 126.667f, 60.0f};
  for (uint32_t h = 0; h < 4; ++h) {
    EXPECT_NEAR(CenterOf(5 + h).x, xs[h], 1e-2f) << h;
    EXPECT_NEAR(CenterOf(5 + h).y, 240.0f, 1e-3f) << h;
  }
}

TEST_F(FlareDrawTest, ElementsDrawOnlyWithTheirSpritesAndAlpha) {
  struct Case {
    const char* name;
    bool rays, halos;
    float masterAlpha, flareAlpha, rayAlpha;
    int32_t haloNumber;
    uint32_t commands;
  };
  const Case cases[] = {
      {"master alpha 0 draws nothing", true, true, 0.0f, 1.0f, 1.0f, 4, 0},
      {"without a ray sprite: flare and halos", false, true, 1.0f, 1.0f, 1.0f, 4, 5},
      {"flare alpha 0: rays and halos", true, true, 1.0f, 0.0f, 1.0f, 4, 8},
      {"no halos", true, true, 1.0f, 1.0f, 0.0f, 0, 1},
      {"one halo", false, true, 1.0f, 1.0f, 1.0f, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.Recorder().BeginFrame(context, 256, 256);
    CEntityFlare* flare = AddFlare({300.0f, 100.0f}, c.rays, c.halos);
    flare->m_masterAlpha = c.masterAlpha;
    flare->m_flareAlpha = c.flareAlpha;
    flare->m_rayAlpha = c.rayAlpha;
    flare->m_haloNumber = c.haloNumber;
    DrawOne(flare);
    EXPECT_EQ(CommandCount(), c.commands);
  }
  // A single halo sits at the flare (t = 0).
  EXPECT_NEAR(CenterOf(1).x, 300.0f, 1e-3f);
  EXPECT_NEAR(CenterOf(1).y, 100.0f, 1e-3f);
}

TEST_F(FlareDrawTest, TemplateCountsAreHeldTo64) {
  LogCapture log;
  CEntity* instance = InstanceFromTemplateText(
      "\"f\" = { \"className\" = \"CEntityFlare\" \"m_name\" = \"sun\" \"m_rayNumber\" = \"100000\" "
      "\"m_haloNumber\" = \"65\" }");
  auto* flare = ObjectCast<CEntityFlare>(instance);
  ASSERT_NE(flare, nullptr);
  instance->AttachTo(Root());
  EXPECT_EQ(flare->m_rayNumber, 64);
  EXPECT_EQ(flare->m_haloNumber, 64);
  EXPECT_TRUE(log.Contains("CEntityFlare 'sun': m_rayNumber 100000 out of range, using 64\n")) << log.All();
  EXPECT_TRUE(log.Contains("CEntityFlare 'sun': m_haloNumber 65 out of range, using 64\n")) << log.All();
}

TEST(HaloCurveTest, KeysAreHitAndSegmentsAreSmooth) {
  const HaloCurve line(1, {{0.0f, {1.0f}}, {1.0f, {-1.0f}}});
  EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 1.0f);
  EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(line.Evaluate(2.0f), -1.0f);
  const HaloCurve bump(1, {{0.0f, {0.0f}}, {0.5f, {1.0f}}, {1.0f, {0.0f}}});
  EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1.0f);
  // Averaged tangents make the top flat: close to 1 just either side of it, the same both ways.
  EXPECT_NEAR(bump.Evaluate(0.45f), bump.Evaluate(0.55f), 1e-5f);
  EXPECT_GT(bump.Evaluate(0.45f), 0.95f);
  const HaloCurve color(3, {{0.0f, {1.0f, 0.0f, 0.5f}}, {1.0f, {0.0f, 1.0f, 0.5f}}});
  EXPECT_FLOAT_EQ(color.Evaluate(0.5f, 0), 0.5f);
  EXPECT_FLOAT_EQ(color.Evaluate(0.5f, 1), 0.5f);
  EXPECT_FLOAT_EQ(color.Evaluate(0.5f, 2), 0.5f);
}

}  // namespace
