#include <gtest/gtest.h>

#include <cmath>

#include "engine/flares/EntitySpriteCircle.h"
#include "tests/engine/flares/FlareTestSupport.h"

namespace {

TEST_F(FlareTest, ARingCutsTheImageAndItsRimTouchesTheRegionsEdges) {
  auto* ring = Add<CEntitySpriteCircle>(nullptr);
  ring->m_diffuseSprite.Set(Square("ring"));
  ring->m_innerRadius = 0.5f;
  ring->m_outerRadius = 1.0f;
  ring->m_scale = {64.0f, 64.0f};
  ring->m_blendMode = 3;
  DrawOne(ring);
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).indexBuffer, render.Tables().HaloIndexBuffer());
  EXPECT_EQ(Command(0).primitiveCount, 32);
  EXPECT_EQ(Command(0).blendMode, 3);
  const std::vector<VertexSprite> v = Vertices(Command(0), 32);
  // Vertex 0 is the outer one at angle 0: local (-0.5, 0), the region's left edge at mid height.
  EXPECT_FLOAT_EQ(v[0].x, -32.0f);
  EXPECT_FLOAT_EQ(v[0].u, 32.0f / 128);
  EXPECT_FLOAT_EQ(v[0].v, 72.0f / 128);
  EXPECT_FLOAT_EQ(v[1].x, -16.0f);  // inner radius 0.25
  // Outer vertices a quarter turn on: local (0, -0.5), the region's top edge.
  EXPECT_NEAR(v[8].v, 64.0f / 128, 1e-6f);
  EXPECT_NEAR(v[16].u, 48.0f / 128, 1e-6f);  // half a turn: the right edge
}

TEST_F(FlareTest, ADiscIsASixteenGonFan) {
  auto* disc = Add<CEntitySpriteCircle>(nullptr);
  disc->m_diffuseSprite.Set(Square("disc"));
  disc->m_segmentsNum = 3;  // kept, not used
  disc->m_color = Color(1.0f, 0.0f, 0.0f, 1.0f);
  DrawOne(disc);
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).indexBuffer, render.Tables().FanIndexBuffer());
  EXPECT_EQ(Command(0).primitiveCount, 14);
  const std::vector<VertexSprite> v = Vertices(Command(0), 16);
  for (const VertexSprite& vertex : v) {
    EXPECT_NEAR(std::hypot(vertex.x, vertex.y), 0.5f, 1e-5f);
    EXPECT_EQ(vertex.color, 0xFF0000FFu);
  }
  disc->m_diffuseSprite.Set(nullptr);
  DrawOne(disc);
  EXPECT_EQ(CommandCount(), 1u);
}

}  // namespace
