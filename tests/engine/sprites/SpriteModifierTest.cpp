/*
 * Feeds small hand-made vertex arrays to sprite modifiers and compares the positions, colours or
 * texture coordinates with values worked out beforehand. Apply changes the array in place, so a
 * second call on the same array starts from the first one's result. Update advances time-driven
 * state such as offsets, clocks and the current frame, which the tests read back from the objects.
 * Where a modifier depends on its parent sprite, it is run both with and without one. The last
 * test sets members through their text names instead of directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/reflection/MetaMgr.h"
#include "core/reflection/PropertyDescriptor.h"
#include "engine/resources/ResourceSpriteAnim.h"
#include "engine/sprites/EntityControlPoint.h"
#include "engine/sprites/EntitySpriteModifierAnimate.h"
#include "engine/sprites/EntitySpriteModifierColor.h"
#include "engine/sprites/EntitySpriteModifierNoisePin.h"
#include "engine/sprites/EntitySpriteModifierNoiseScale.h"
#include "engine/sprites/EntitySpriteModifierPosition.h"
#include "engine/sprites/EntitySpriteModifierUVs.h"
#include "tests/engine/sprites/SpriteTestSupport.h"

namespace {

// The defaults give a white vertex at texture coordinate (0, 0). White matters to the colour
// tests: multiplying it by a tint yields the tint itself.
VertexSprite At(float x, float y, uint32_t color = 0xFFFFFFFFu, float u = 0, float v = 0) {
  return {x, y, color, u, v};
}

// A row of vertices along x at height y, from x0 in steps of dx.
std::vector<VertexSprite> Row(float x0, float dx, float y, uint32_t count) {
  // Two calls with the same arguments give identical floats, so a test can rebuild a row as its
  // untouched original and compare exactly.
  std::vector<VertexSprite> row;
  for (uint32_t i = 0; i < count; ++i) row.push_back(At(x0 + dx * static_cast<float>(i), y));
  return row;
}

using SpriteModifierTest = SpriteTest;

// Two noises with the same seed and displacement differ only in the pin, so the free one shows
// where a vertex would go unpinned. Up to radius 10 the row must not move at all, and from 10 + 32
// = 42 on it must move in full. Vertices between the two limits are not checked, since their blend
// depends on the falloff curve.
TEST_F(SpriteModifierTest, NoisePinHoldsItsRadiusAndReleasesAfterTheFalloff) {
  auto* free = Add<CEntitySpriteModifierNoise>(nullptr);
  auto* pinned = Add<CEntitySpriteModifierNoise>(nullptr);
  for (CEntitySpriteModifierNoise* noise : {free, pinned}) {
    noise->m_seed = 3;
    noise->m_displacment = {20, 20};
  }
  auto* pin = Add<CEntitySpriteModifierNoisePin>(pinned);
  pin->m_radius = 10;
  pin->m_falloff = 32;
  // Vertices at distances 0..60 from the pin at the origin, off the lattice's integer points.
  std::vector<VertexSprite> expected = Row(0.3f, 2.0f, 0.7f, 31);
  std::vector<VertexSprite> got = expected;
  free->Apply(expected.data(), static_cast<uint32_t>(expected.size()), 0);
  pinned->Apply(got.data(), static_cast<uint32_t>(got.size()), 0);
  const std::vector<VertexSprite> original = Row(0.3f, 2.0f, 0.7f, 31);
  int moved = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    // The distance comes from the rebuilt row because the vertices in both other arrays may
    // already have moved.
    const float distance = std::hypot(original[i].x, original[i].y);
    SCOPED_TRACE(distance);
    if (distance <= 10.0f) {
      EXPECT_EQ(got[i].x, original[i].x);
      EXPECT_EQ(got[i].y, original[i].y);
    } else if (distance >= 42.0f) {
      EXPECT_FLOAT_EQ(got[i].x, expected[i].x);
      EXPECT_FLOAT_EQ(got[i].y, expected[i].y);
    }
    // Counted on the free row: if the noise displaced nothing, every comparison above would pass
    // without proving anything about the pin.
    moved += expected[i].x != original[i].x ? 1 : 0;
  }
  EXPECT_GT(moved, 20);  // the free noise really moves the row
}

TEST_F(SpriteModifierTest, NoiseScaleAndOffsetShapeTheDisplacement) {
  auto* noise = Add<CEntitySpriteModifierNoise>(nullptr);
  noise->m_seed = 1;
  auto* scale = Add<CEntitySpriteModifierNoiseScale>(noise);
  scale->m_scale = {100, 100};  // value.x at the bottom of its square, value.y at the top
  // The row lies on the lower edge of the scale's square, y = -100, where x must come out exactly
  // as it went in.
  std::vector<VertexSprite> bottom = Row(0.5f, 3.0f, -100.0f, 8);
  noise->Apply(bottom.data(), 8, 0);
  const std::vector<VertexSprite> before = Row(0.5f, 3.0f, -100.0f, 8);
  for (size_t i = 0; i < bottom.size(); ++i) EXPECT_EQ(bottom[i].x, before[i].x);

  // Update moves the field by speed x dt, in lattice cells.
  noise->m_speed = {2, 0};
  // 2 cells per second for 0.25 s gives 0.5 in x; y has no speed and stays at 0.
  noise->Update(0.25f);
  EXPECT_FLOAT_EQ(noise->m_offset.x, 0.5f);
  EXPECT_FLOAT_EQ(noise->m_offset.y, 0.0f);
}

TEST_F(SpriteModifierTest, ScrollOffsetsWrapIntoSixteen) {
  auto* scroll = Add<CEntitySpriteModifierScroll>(nullptr);
  scroll->m_speed = {10, -7};
  scroll->Update(2.0f);  // (20, -14): x wraps to frac(20/16)*16, y stays
  EXPECT_FLOAT_EQ(scroll->m_offset.x, 4.0f);
  EXPECT_FLOAT_EQ(scroll->m_offset.y, -14.0f);
  scroll->Update(1.0f);  // (14, -21): y wraps keeping its sign
  EXPECT_FLOAT_EQ(scroll->m_offset.x, 14.0f);
  EXPECT_FLOAT_EQ(scroll->m_offset.y, -5.0f);
  // Unwrapped, x would run to about 70000, where neighbouring floats are 1/128 apart and the
  // scroll would turn coarse. The bound must hold however many steps are taken.
  for (int i = 0; i < 10000; ++i) scroll->Update(0.7f);
  EXPECT_LE(std::fabs(scroll->m_offset.x), 16.0f);
  EXPECT_LE(std::fabs(scroll->m_offset.y), 16.0f);
  // A disabled scroll keeps its offset rather than resetting it, so it can go on from the same
  // place.
  scroll->m_enabled = false;
  const Vector2 held = scroll->m_offset;
  scroll->Update(1.0f);
  EXPECT_EQ(scroll->m_offset, held);
}

TEST_F(SpriteModifierTest, CurveNeedsFourControlPoints) {
  auto* curve = Add<CEntitySpriteModifierCurve>(nullptr);
  // The points stand on x = 5 at equal steps from y = -1 to 1, so a height on the centre line maps
  // to the same height on the curve: 0.5 stays 0.5.
  const Vector2 points[4] = {{5, -1}, {5, -1.0f / 3}, {5, 1.0f / 3}, {5, 1}};
  for (int i = 0; i < 3; ++i) Add<CEntityControlPoint>(curve)->m_position = points[i];
  std::vector<VertexSprite> v = {At(0, 0.5f), At(0.25f, -0.5f)};
  // Three points leave the array as it was, which is why the same vertices can serve for the
  // second Apply below.
  curve->Apply(v.data(), 2, 0);
  EXPECT_EQ(v[0].x, 0.0f);
  EXPECT_EQ(v[0].y, 0.5f);
  EXPECT_EQ(v[1].x, 0.25f);

  // With the fourth point the centre line is carried onto the curve x = 5.
  Add<CEntityControlPoint>(curve)->m_position = points[3];
  curve->Apply(v.data(), 2, 0);
  EXPECT_NEAR(v[0].x, 5.0f, 1e-5f);
  EXPECT_NEAR(v[0].y, 0.5f, 1e-5f);
  // Either side of the curve is accepted, 4.75 or 5.25; only the distance of 0.25 is fixed.
  EXPECT_NEAR(std::fabs(v[1].x - 5.0f), 0.25f, 1e-5f);  // the distance across the curve is kept
  EXPECT_NEAR(v[1].y, -0.5f, 1e-5f);
}

TEST_F(SpriteModifierTest, FreeFormDeformationIsTheIdentityUntilAPointMoves) {
  auto* ffd = Add<CEntitySpriteModifierFFD>(nullptr);
  // The frame spans -10..10 on both axes, so its unit square is 20 world units wide and a shift of
  // 0.1 there means 2 units.
  ffd->m_scale = {10, 10};
  std::vector<VertexSprite> v = {At(-10, -10), At(3, 4), At(10, 10), At(25, -10)};
  const std::vector<VertexSprite> original = v;
  ffd->Apply(v.data(), 4, 0);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, original[i].x, 1e-4f);
    EXPECT_NEAR(v[i].y, original[i].y, 1e-4f);
  }
  // Moving the top-right control point by (0.1, 0) in unit-square terms moves that corner by 2 world units.
  ffd->m_points[15] = {1.1f, 1.0f};
  // The array already went through the undeformed frame once, which left it within 1e-4 of the
  // original, so the results can still be compared with the starting positions.
  ffd->Apply(v.data(), 4, 0);
  EXPECT_NEAR(v[2].x, 12.0f, 1e-4f);
  EXPECT_NEAR(v[2].y, 10.0f, 1e-4f);
  // The opposite corner must stay put, as the moved point has no weight there.
  EXPECT_NEAR(v[0].x, -10.0f, 1e-4f);
  // A point outside the frame keeps its offset from the (unmoved) bottom-right corner.
  EXPECT_NEAR(v[3].x, 25.0f, 1e-4f);
  EXPECT_NEAR(v[3].y, -10.0f, 1e-4f);
}

TEST_F(SpriteModifierTest, GradientMultipliesAcrossItsSquareOrCircle) {
  auto* gradient = Add<CEntitySpriteModifierGradient>(nullptr);
  gradient->m_scale = {10, 10};
  gradient->m_color[0] = Color(1, 0, 0, 1);
  gradient->m_color[1] = Color(0, 0, 1, 0.5f);
  // The vertices are white, so the product is the gradient colour itself. Halfway down, red and
  // blue are each 0.5 and alpha is (1 + 0.5) / 2 = 0.75, which truncates to 7F, 7F and BF.
  std::vector<VertexSprite> v = {At(0, 10), At(0, -30), At(0, 0)};
  gradient->Apply(v.data(), 3, 0);
  EXPECT_EQ(v[0].color, 0xFF0000FFu);  // top: colour 0
  EXPECT_EQ(v[1].color, 0x7FFF0000u);  // below the square: colour 1
  EXPECT_EQ(v[2].color, 0xBF7F007Fu);  // middle: half of each
  gradient->m_radial = true;
  // New vertices are needed because the first array is already tinted and Apply would multiply it
  // again.
  std::vector<VertexSprite> r = {At(0, 0), At(20, 0)};
  gradient->Apply(r.data(), 2, 0);
  EXPECT_EQ(r[0].color, 0xFF0000FFu);  // centre: colour 0
  EXPECT_EQ(r[1].color, 0x7FFF0000u);  // outside the circle: colour 1
}

TEST_F(SpriteModifierTest, RandomColorDrawsWithinItsLimitsAtStartAndOnReset) {
  auto* random = Add<CEntitySpriteModifierRandomColor>(nullptr);
  random->m_colorAddMin = Color(0.1f, 0.2f, 0.0f, 0.0f);
  random->m_colorAddMax = Color(0.2f, 0.2f, 0.0f, 0.0f);
  random->Start();
  const Color add = random->m_colorAdd;
  const Color mul = random->m_colorMul;
  EXPECT_GE(add.r, 0.1f);
  EXPECT_LE(add.r, 0.2f);
  // Minimum and maximum are equal for green, so the draw has no room and gives exactly 0.2.
  EXPECT_FLOAT_EQ(add.g, 0.2f);
  for (float channel : {mul.r, mul.g, mul.b, mul.a}) {
    EXPECT_GE(channel, 0.8f);
    EXPECT_LE(channel, 1.0f);
  }
  random->Update(0.1f);
  EXPECT_EQ(random->m_colorMul, mul);  // no reset, no new draw
  // The flag is a one-shot request: the next Update draws new colours and clears it, so later
  // updates keep them.
  random->m_reset = true;
  random->Update(0.1f);
  EXPECT_FALSE(random->m_reset);
  EXPECT_NE(random->m_colorMul, mul);

  // Fixed values replace the random ones so that Apply has an exact result: red 1 * 1 + 0.5 goes
  // over 1 and is clamped, green 1 * 0.5 + 0 becomes 7F.
  random->m_colorAdd = Color(0.5f, 0, 0, 0);
  random->m_colorMul = Color(1, 0.5f, 1, 1);
  std::vector<VertexSprite> v = {At(0, 0, 0xFFFFFFFFu)};
  random->Apply(v.data(), 1, 0);
  EXPECT_EQ(v[0].color, 0xFFFF7FFFu);  // red clamped at 255, green halved
}

TEST_F(SpriteModifierTest, NoiseColorModulatesOrAddsBetweenItsColours) {
  auto* noise = Add<CEntitySpriteModifierNoiseColor>(nullptr);
  noise->m_colorMin = Color(0.5f, 0.5f, 0.5f, 1);
  noise->m_colorMax = Color(0.5f, 0.5f, 0.5f, 1);  // whatever the noise, c = 0.5
  std::vector<VertexSprite> v = {At(3, 7, 0xFFFFFFFFu)};
  noise->Apply(v.data(), 1, 0);
  EXPECT_EQ(v[0].color, 0xFF7F7F7Fu);
  noise->m_mode = CEntitySpriteModifierNoiseColor::kAdd;
  // This runs on the modulated vertex, not on white: 7F + 7F = FE in red, green and blue, while
  // alpha is already full and stays FF.
  noise->Apply(v.data(), 1, 0);
  EXPECT_EQ(v[0].color, 0xFFFEFEFEu);

  // Between distinct colours the tint follows the field and changes over the grid.
  noise->m_mode = CEntitySpriteModifierNoiseColor::kModulate;
  noise->m_colorMin = Color(0, 0, 0, 1);
  noise->m_colorMax = Color(1, 1, 1, 1);
  std::vector<VertexSprite> row = Row(0, 5, 0, 40);
  noise->Apply(row.data(), 40, 0);
  uint32_t lowest = 255, highest = 0;
  for (const VertexSprite& vertex : row) {
    // The low byte is red, and the tint runs from black to white, so one channel is enough to see
    // the field vary.
    lowest = std::min(lowest, vertex.color & 0xFFu);
    highest = std::max(highest, vertex.color & 0xFFu);
  }
  EXPECT_LT(lowest, highest);
  noise->m_noise.m_timeSpeed = 2;
  // The noise time advances by 2 * 0.5 = 1, and the same Update also moves the field's offset in
  // x.
  noise->Update(0.5f);
  EXPECT_FLOAT_EQ(noise->m_noise.m_time, 1.0f);
  EXPECT_FLOAT_EQ(noise->m_noise.m_offset.x, 0.5f);
}

TEST_F(SpriteModifierTest, TextureCoordinateModifiers) {
  auto* rotate = Add<CEntitySpriteModifierRotate>(nullptr);
  // A quarter turn about the texture centre: (1, 0.5) lies 0.5 to the right of (0.5, 0.5) and ends
  // 0.5 along v, at (0.5, 1).
  rotate->m_offset = 1.5707963f;
  std::vector<VertexSprite> v = {At(0, 0, 0, 1.0f, 0.5f)};
  rotate->Apply(v.data(), 1, 0);
  EXPECT_NEAR(v[0].u, 0.5f, 1e-6f);
  EXPECT_NEAR(v[0].v, 1.0f, 1e-6f);

  auto* sphere = Add<CEntitySpriteModifierSphere2D>(nullptr);
  sphere->m_scale = {10, 10};
  // Sphere2D derives the coordinates from the vertex position within its -10..10 square, so the
  // zero coordinates given here are replaced.
  std::vector<VertexSprite> s = {At(0, 0), At(10, 0), At(0, -5)};
  sphere->Apply(s.data(), 3, 0);
  EXPECT_FLOAT_EQ(s[0].u, 0.5f);  // the front of the sphere
  EXPECT_FLOAT_EQ(s[0].v, 0.5f);
  EXPECT_FLOAT_EQ(s[1].u, 1.0f);  // its rim
  EXPECT_FLOAT_EQ(s[1].v, 0.5f);
  EXPECT_LT(s[2].v, 0.5f);

  auto* spherize = Add<CEntitySpriteModifierSpherize>(nullptr);
  // The pull is along the vertex's offset from the modifier's centre. The second vertex sits 1 to
  // the right, so only u changes, and its v of 0.5 is the same after the flip.
  std::vector<VertexSprite> z = {At(0, 0, 0, 0.3f, 0.2f), At(1, 0, 0, 0.5f, 0.5f)};
  spherize->Apply(z.data(), 2, 0);
  EXPECT_FLOAT_EQ(z[0].u, 0.3f);  // no pull at the centre; v is flipped
  EXPECT_FLOAT_EQ(z[0].v, 0.8f);
  EXPECT_FLOAT_EQ(z[1].u, 0.5f - 0.25f);  // strength 1 / (1 + 1)^2
  EXPECT_FLOAT_EQ(z[1].v, 0.5f);
}

TEST_F(SpriteModifierTest, UVTransformWorksInUnitsOfItsParentsQuad) {
  const SpriteImage image = TrimmedImage();  // quad 20 x 10
  std::vector<VertexSprite> v = {At(0, 0, 0, 0.25f, 0.75f)};
  auto* orphan = Add<CEntitySpriteModifierUVTransform>(nullptr);
  orphan->m_position = {10, 0};
  orphan->Apply(v.data(), 1, 0);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);  // no sprite parent: nothing

  CEntitySprite* sprite = AddSprite(&image);
  auto* transform = Add<CEntitySpriteModifierUVTransform>(sprite);
  transform->Apply(v.data(), 1, 0);
  EXPECT_FLOAT_EQ(v[0].u, 0.25f);  // the default transform changes nothing
  EXPECT_FLOAT_EQ(v[0].v, 0.75f);
  // In quad units this is 10 / 20 and 5 / 10, a half each way. Moving the picture right lowers the
  // sampled u, 0.25 - 0.5 = -0.25; moving it up raises v, which counts downwards, 0.75 + 0.5 =
  // 1.25.
  transform->m_position = {10, 5};  // half the quad right and up
  transform->Apply(v.data(), 1, 0);
  EXPECT_FLOAT_EQ(v[0].u, -0.25f);
  EXPECT_FLOAT_EQ(v[0].v, 1.25f);
  transform->m_scale = {2, 2};
  // The bounds are the parent's 20 x 10 quad times the transform's own scale of 2.
  const Rect bounds = transform->GetLocalBounds();
  EXPECT_FLOAT_EQ(bounds.Width(), 40.0f);
  EXPECT_FLOAT_EQ(bounds.Height(), 20.0f);
}

TEST_F(SpriteModifierTest, AnimateStepsItsParentThroughTheFrames) {
  SpriteImage bare = TrimmedImage();
  bare.texture = 0;  // frames without pages: switching only counts references
  bare.uploaded = false;
  CResourceSprite* frames[3] = {MakeSprite(bare), MakeSprite(bare), MakeSprite(bare)};
  CResourceSpriteAnim animation;
  animation.m_sprites.Resize(3);
  for (uint32_t i = 0; i < 3; ++i) animation.m_sprites[i].Set(frames[i]);
  CEntitySprite* sprite = Add<CEntitySprite>(nullptr);
  sprite->SetSprite(frames[0]);
  auto* animate = Add<CEntitySpriteModifierAnimate>(sprite);
  animate->m_fps = 10;
  animate->m_sprites.Set(&animation);
  // The frame is the whole part of time * fps, wrapped by the frame count: 0.05 * 10 = 0.5 stays
  // on frame 0.
  animate->Update(0.05f);
  EXPECT_EQ(sprite->GetSprite(), frames[0]);
  animate->Update(0.1f);  // t = 0.15: frame 1
  EXPECT_EQ(sprite->GetSprite(), frames[1]);
  // Switching goes through the sprite's references, so the frame left behind must have given its
  // load reference back.
  EXPECT_EQ(frames[0]->LoadCount(), 0);
  animate->Update(0.2f);  // t = 0.35: frame 3 wraps to 0
  EXPECT_EQ(sprite->GetSprite(), frames[0]);

  auto* orphan = Add<CEntitySpriteModifierAnimate>(nullptr);
  orphan->m_sprites.Set(&animation);
  orphan->Update(1.0f);  // no sprite parent: only the clock runs
  EXPECT_FLOAT_EQ(orphan->m_time, 1.0f);
  // Releases the references the sprite still holds on frame 0 after the animation has wrapped.
  sprite->SetSprite(static_cast<CResourceSprite*>(nullptr));
}

TEST_F(SpriteModifierTest, TemplateTextsReachTheMembersTheyName) {
  auto* ffd = Add<CEntitySpriteModifierFFD>(nullptr);
  auto* gradient = Add<CEntitySpriteModifierGradient>(nullptr);
  auto* noise = Add<CEntitySpriteModifierNoiseColor>(nullptr);
  auto set = [](CObject* object, const char* name, const char* text) {
    // An array element is looked up as a property of its own, index included. The assertion leaves
    // only this lambda, which is enough to keep a null property from being used below.
    const PropertyDescriptor* property = MetaMgr::FindProperty(object->GetClassDescriptor(), name);
    ASSERT_NE(property, nullptr) << name;
    EXPECT_TRUE(property->FromString(object, text)) << name;
  };
  set(ffd, "m_points[5]", "0.5;0.25");
  set(ffd, "m_points[15]", "2;3");
  EXPECT_EQ(ffd->m_points[5], Vector2(0.5f, 0.25f));
  EXPECT_EQ(ffd->m_points[15], Vector2(2, 3));
  // Points are stored row by row with x running fastest, so 14 sits at two thirds of the top row;
  // writing 15 must not spill into it.
  EXPECT_EQ(ffd->m_points[14], Vector2(2.0f / 3, 1));  // its neighbour keeps the default
  set(gradient, "m_color[1]", "0.5;0.25;1");
  EXPECT_EQ(gradient->m_color[1], Color(0.5f, 0.25f, 1, 1));
  EXPECT_EQ(gradient->m_color[0], Color(1, 1, 1, 1));
  set(&noise->m_noise, "m_spacing", "64");
  // The spacing belongs to the nested noise object, so the lookup started from that object's class
  // and not from the modifier's.
  EXPECT_FLOAT_EQ(noise->m_noise.m_spacing, 64.0f);
  set(noise, "m_mode", "1");
  // The mode is given as text holding the enum's number.
  EXPECT_EQ(noise->m_mode, CEntitySpriteModifierNoiseColor::kAdd);
  // Animation tracks address the FFD points by number: point i at 52 + 8 i.
  uint32_t component = 0;
  const PropertyDescriptor* point = MetaMgr::FindProperty(ffd->GetClassDescriptor(), "m_points[3]");
  // Point 3 starts at 52 + 24 = 76, and 4 more reaches its second float, so number 80 must report
  // component 1, the y.
  EXPECT_TRUE(point->HasNumber(52 + 8 * 3 + 4, component));
  EXPECT_EQ(component, 1u);
}

}  // namespace
