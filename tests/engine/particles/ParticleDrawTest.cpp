#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/ConVars.h"
#include "engine/particles/EntityParticleAnimate.h"
#include "engine/particles/EntityParticleRender.h"
#include "tests/engine/particles/ParticleTestSupport.h"

namespace {

class ParticleDrawTest : public ParticleTest {
 protected:
  // An emitter drawing the 20 x 10 region of TrimmedImage, with one particle of size 10 at (50, 20).
  CEntityParticleEmitter* EmitterWithOneParticle() {
    auto* emitter = AddEmitter();
    emitter->m_sprite.Set(MakeSprite(TrimmedImage()));
    Particle& p = Place(emitter, {50.0f, 20.0f});
    p.size = 10.0f;
    p.color = 0xFF8040C0u;  // A=FF B=80 G=40 R=C0
    return emitter;
  }
  static void ExpectCorner(const VertexSprite& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
  }
};

TEST_F(ParticleDrawTest, EachParticleIsAQuadOfItsSizeWideByTheSpritesAspect) {
  CEntityParticleEmitter* emitter = EmitterWithOneParticle();
  emitter->m_color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  emitter->m_layer = 7;
  DrawOne(emitter);
  ASSERT_EQ(CommandCount(), 1u);
  const DrawCommand& command = Command(0);
  EXPECT_EQ(command.indexBuffer, render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(command.primitiveCount, 2);
  EXPECT_EQ(command.blendMode, 2);
  EXPECT_EQ(command.layer, 7);
  const std::vector<VertexSprite> v = Vertices(command, 4);
  // Half-size 5, half-width 10 (the region is twice as wide as high).
  ExpectCorner(v[0], 40, 15);
  ExpectCorner(v[1], 60, 15);
  ExpectCorner(v[2], 40, 25);
  ExpectCorner(v[3], 60, 25);
  // The whole region: bottom corners on its bottom edge.
  EXPECT_FLOAT_EQ(v[0].u, 40.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 40.0f / 128);
  EXPECT_FLOAT_EQ(v[3].u, 60.0f / 256);
  EXPECT_FLOAT_EQ(v[3].v, 30.0f / 128);
  // The particle's colour times the inherited one: alpha 255 x 0.5.
  EXPECT_EQ(v[0].color, 0x7F8040C0u);
}

TEST_F(ParticleDrawTest, RotationPivotAndSheetCellShapeTheQuad) {
  CEntityParticleEmitter* emitter = EmitterWithOneParticle();
  auto* sheet = Add<CEntityParticleAnimate>(emitter);
  sheet->m_animationSets = 2;
  sheet->m_animationFrames = 2;
  Particle& p = emitter->Particles()[0];
  p.rotation = std::numbers::pi_v<float> / 2.0f;
  // Frame 6: set 1 (frames 4..7), cell 2: column 2 x (1 mod 2) + 0 = 2, row 1 + 2 x 0 = 1 of a 4 x 4 sheet.
  p.frame = 6;
  emitter->m_pivot = {1.0f, 0.0f};
  DrawOne(emitter);
  const std::vector<VertexSprite> v = Vertices(Command(0), 4);
  // Unturned corner (0, -5) and (20, -5): the quad hangs right of the centre; turned 90 degrees it hangs above.
  ExpectCorner(v[0], 55, 20);
  ExpectCorner(v[1], 55, 40);
  EXPECT_FLOAT_EQ(v[0].u, (40.0f + 2 * 5.0f) / 256);
  EXPECT_FLOAT_EQ(v[1].u, (40.0f + 3 * 5.0f) / 256);
  EXPECT_FLOAT_EQ(v[2].v, (30.0f + 1 * 2.5f) / 128);
  EXPECT_FLOAT_EQ(v[0].v, (30.0f + 2 * 2.5f) / 128);
}

TEST_F(ParticleDrawTest, OrderSwitchAndNothingToDraw) {
  CEntityParticleEmitter* emitter = EmitterWithOneParticle();
  Place(emitter, {-50.0f, 0.0f}).size = 10.0f;
  emitter->m_frontToBack = false;
  DrawOne(emitter);
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).primitiveCount, 4);
  EXPECT_NEAR(Vertices(Command(0), 1)[0].x, -60.0f, 1e-3f) << "back to front: the last particle first";

  r_draw_particles.SetFromText("0");
  DrawOne(emitter);
  r_draw_particles.SetFromText("1");
  emitter->m_color.a = 0.0f;
  DrawOne(emitter);
  emitter->m_color.a = 1.0f;
  emitter->m_sprite.Set(nullptr);
  DrawOne(emitter);
  EXPECT_EQ(CommandCount(), 1u);
}

TEST_F(ParticleDrawTest, ARenderChildDrawsItsParentsParticlesInItsOwnLook) {
  CEntityParticleEmitter* emitter = EmitterWithOneParticle();
  auto* glow = Add<CEntityParticleRender>(emitter);
  glow->m_blendMode = 3;
  glow->m_layer = 2;
  SpriteImage square = TrimmedImage();
  square.name = "square";
  square.width = square.height = 10;
  glow->m_sprite.Set(MakeSprite(square));
  DrawOne(glow);
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).blendMode, 3);
  EXPECT_EQ(Command(0).layer, 2);
  ExpectCorner(Vertices(Command(0), 1)[0], 45, 15);  // a square quad this time
  const Rect bounds = glow->GetWorldBounds();
  EXPECT_EQ(bounds, Rect(40.0f, 10.0f, 60.0f, 30.0f));  // the particle grown by its size
  // Under anything but an emitter it draws nothing.
  glow->Detach();
  glow->AttachTo(Root());
  DrawOne(glow);
  EXPECT_EQ(CommandCount(), 1u);
}

}  // namespace
