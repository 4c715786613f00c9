/*
 * Checks how a zone renderer turns other entities' outlines into draw commands. It collects the
 * matching zones from the tree, appends a textured fill and a coloured band for each to a Mesh,
 * and sends the meshes out batched by layer. The first tests call these stages one at a time and
 * compare vertices with hand-worked numbers; the last ones call Draw and count the commands
 * recorded by a headless render system.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceSpriteAnim.h"
#include "game/flight/EntityZoneInfo.h"
#include "game/flight/EntityZoneNoVis.h"
#include "game/flight/EntityZoneRenderer.h"
#include "game/flight/EntityZoneTrigger.h"
#include "game/flight/EntityZoneWall.h"
#include "game/flight/EntityZoneWind.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

using Mesh = CEntityZoneRenderer::Mesh;

// The renderer hangs under its own "decor" scene, beside the scenes that hold most of the zones,
// so collecting has to search from the top of the tree and not from the renderer's parent.
class ZoneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    renderer = new CEntityZoneRenderer();
    renderer->AttachTo(MakeMarkedScene(&root, "decor", {}));
  }
  Vector2 At(const VertexSprite& vertex) const { return {vertex.x, vertex.y}; }

  CEntityScene root;
  CEntityZoneRenderer* renderer = nullptr;
  const SpriteImage noFrame;  // a texture of size 1
};

// A zone is drawn when its class is exactly the named one and its id equals the renderer's. The
// trigger fails on class and the zone with id 3 on id, while the one nested in "deep" is found, in
// tree order. Empty, unknown and non-zone class names all give an empty list.
TEST_F(ZoneRendererTest, DrawsExactlyItsClassWithItsIdFromTheWholeTree) {
  CEntityScene* main = MakeMarkedScene(&root, "main", {});
  CEntityZoneInfo* info = AddZone<CEntityZoneInfo>(main, Box(0, 0, 10, 10));
  AddZone<CEntityZoneTrigger>(main, Box(0, 0, 10, 10));  // a subclass: not drawn
  AddZone<CEntityZoneInfo>(main, Box(0, 0, 10, 10))->m_id = 3;
  CEntityZoneInfo* deep = AddZone<CEntityZoneInfo>(MakeMarkedScene(main, "deep", {}), Box(0, 0, 10, 10));
  const struct {
    const char* className;
    uint16_t id;
    std::vector<CEntityZoneBase*> drawn;
  } kCases[] = {
      {"CEntityZoneInfo", 0, {info, deep}},
      {"", 0, {}},
      {"CEntityZoneNothing", 0, {}},
      {"CEntityScene", 0, {}},
  };
  for (const auto& c : kCases) {
    renderer->m_className.Set(c.className);
    renderer->m_id = c.id;
    GrowableArray<CEntityZoneBase*> zones;
    renderer->CollectZones(zones);
    EXPECT_EQ(std::vector<CEntityZoneBase*>(zones.begin(), zones.end()), c.drawn) << c.className;
  }
}

TEST_F(ZoneRendererTest, FillTilesTheTextureInLocalUnitsAndTintsWithTheZonesSwitch) {
  auto* zone = AddZone<CEntityZoneNoVis>(&root, Box(-10, -10, 10, 10), {100, 50});
  zone->m_enabled = 0.5f;
  renderer->m_spriteScale = {2.0f, 4.0f};
  renderer->m_spriteOffset = {1.0f, 2.0f};
  renderer->m_spriteColor = {1.0f, 0.5f, 0.0f, 1.0f};
  renderer->m_color = {1.0f, 1.0f, 1.0f, 0.5f};
  Mesh mesh;
  // Positions go out in world units, but texture coordinates come from local ones, so moving the
  // zone to (100, 50) does not shift the pattern. The two triangles share their vertices, hence 4
  // vertices for 6 indices. Colours are packed with alpha in the top byte, then blue, green and
  // red, and fractions are cut off: 0.5 becomes 0x7F.
  renderer->AppendFill(*zone, noFrame, renderer->FillOffset(*zone, 0.0f), renderer->ZoneOpacity(*zone), mesh);
  ASSERT_EQ(mesh.vertices.Count(), 4u);
  EXPECT_EQ(mesh.indices.Count(), 6u);
  const VertexSprite& first = mesh.vertices[0];  // local (-10, -10)
  EXPECT_EQ(At(first), Vector2(90.0f, 40.0f));
  EXPECT_FLOAT_EQ(first.u, -4.5f);  // (-10 + 1) / 2
  EXPECT_FLOAT_EQ(first.v, 2.0f);   // -(-10 + 2) / 4
  // Alpha 1 x 0.5 (renderer) x 0.5 (switch): 63 of 255.
  EXPECT_EQ(first.color, 0x3F007FFFu);
}

TEST_F(ZoneRendererTest, WindFillScrollsWithTheWindInsteadOfTheOffset) {
  auto* wind = AddZone<CEntityZoneWind>(&root, Box(-10, -10, 10, 10));
  wind->m_wind = 30.0f;
  renderer->m_spriteOffset = {5.0f, 5.0f};
  // The offset is minus wind times clock, -30 x 2 = -60. As it is added to the local x, the
  // pattern travels towards +x as the clock grows.
  EXPECT_EQ(renderer->FillOffset(*wind, 2.0f), Vector2(-60.0f, 0.0f));
  auto* wall = AddZone<CEntityZoneWall>(&root, Box(-10, -10, 10, 10));
  EXPECT_EQ(renderer->FillOffset(*wall, 2.0f), Vector2(5.0f, 5.0f));
}

// The band of a 100 x 100 square from 0 to 10 units outside the outline.
TEST_F(ZoneRendererTest, BandOfASquareMeetsInSharpOrCutCornersOutside) {
  auto* zone = AddZone<CEntityZoneWall>(&root, Box(0, 0, 100, 100));
  renderer->m_innerRadius = 0.0f;
  renderer->m_outerRadius = 10.0f;
  renderer->m_innerColor = {1.0f, 0.0f, 0.0f, 1.0f};
  renderer->m_outerColor = {0.0f, 0.0f, 1.0f, 1.0f};
  Mesh mesh;
  // Each edge quad is ordered inner start, outer start, inner end, outer end; the corner quad that
  // follows it fills the wedge up to the next edge. With an inner radius of 0 the inner side lies
  // on the outline itself, so vertex 5 is the square's own corner.
  renderer->AppendBand(*zone, noFrame, 1.0f, mesh);
  ASSERT_EQ(mesh.vertices.Count(), 32u);  // per vertex an edge quad and a corner quad
  // The bottom edge's quad, from (0, 0) to (100, 0), its outer side 10 below.
  EXPECT_EQ(At(mesh.vertices[0]), Vector2(0.0f, 0.0f));
  EXPECT_EQ(At(mesh.vertices[1]), Vector2(0.0f, -10.0f));
  EXPECT_EQ(At(mesh.vertices[2]), Vector2(100.0f, 0.0f));
  EXPECT_EQ(At(mesh.vertices[3]), Vector2(100.0f, -10.0f));
  EXPECT_EQ(mesh.vertices[0].color, 0xFF0000FFu);
  EXPECT_EQ(mesh.vertices[1].color, 0xFFFF0000u);
  // Its corner at (100, 0): from the bottom edge's end round to the right edge's start.
  EXPECT_EQ(At(mesh.vertices[4]), Vector2(100.0f, -10.0f));
  EXPECT_EQ(At(mesh.vertices[5]), Vector2(100.0f, 0.0f));
  EXPECT_EQ(At(mesh.vertices[6]), Vector2(110.0f, -10.0f));  // sharp: the offset lines' crossing
  EXPECT_EQ(At(mesh.vertices[7]), Vector2(110.0f, 0.0f));

  renderer->m_outerWideType = CEntityZoneRenderer::kCornerRound;
  // AppendBand adds to what the mesh holds; without clearing, vertex 6 would still be the sharp
  // corner from the first call.
  mesh.Clear();
  renderer->AppendBand(*zone, noFrame, 1.0f, mesh);
  // The round form still uses one quad, but pulls its tip back onto the circle of radius 10 around
  // the corner: 10 / sqrt(2) = 7.07 along each axis, instead of 10.
  const float cut = 10.0f / std::sqrt(2.0f);
  EXPECT_NEAR(mesh.vertices[6].x, 100.0f + cut, 1e-4f);
  EXPECT_NEAR(mesh.vertices[6].y, -cut, 1e-4f);
}

// An L-shaped outline with one concave corner, for both corner forms: every quad starts
// where the previous one ended, so the band runs round the loop without a gap.
TEST_F(ZoneRendererTest, BandRunsRoundConvexAndConcaveCornersWithoutGaps) {
  auto* zone = AddZone<CEntityZoneWall>(&root, {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}});
  zone->SetRotation(30.0f);
  renderer->m_innerRadius = -4.0f;
  renderer->m_outerRadius = 12.0f;
  renderer->m_bevelWidth = 30.0f;
  renderer->m_bevleSpriteCrop = 0.5f;
  for (int32_t form : {CEntityZoneRenderer::kCornerRound, CEntityZoneRenderer::kCornerSharp}) {
    renderer->m_outerWideType = renderer->m_innerNarrowType = form;
    Mesh mesh;
    renderer->AppendBand(*zone, noFrame, 1.0f, mesh);
    const uint32_t quads = mesh.vertices.Count() / 4;
    ASSERT_EQ(quads, 12u);
    // Quads come in pairs, an edge and then its corner, for each of the six vertices. The modulo
    // on next joins the last pair to the first.
    for (uint32_t q = 0; q < quads; q += 2) {
      const VertexSprite* edge = &mesh.vertices[q * 4];
      const VertexSprite* corner = edge + 4;
      const VertexSprite* next = &mesh.vertices[((q + 2) % quads) * 4];
      // The corner fans from the edge's end on the wide side to the next edge's start.
      const bool outerWide = corner[1].v == edge[2].v;  // the shared point is on the inner side
      EXPECT_EQ(At(corner[0]), At(outerWide ? edge[3] : edge[2])) << q;
      EXPECT_EQ(At(corner[1]), At(outerWide ? edge[2] : edge[3])) << q;
      EXPECT_EQ(At(corner[3]), At(outerWide ? next[1] : next[0])) << q;
      EXPECT_EQ(At(corner[1]), At(outerWide ? next[0] : next[1])) << q;
      // Texture u runs on along the loop (and starts again after the whole repeats at the end).
      if (q + 2 < quads) {
        EXPECT_EQ(next[0].u, edge[2].u) << q;
      }
    }
    // 400 units of outline at 30 per repeat: 13 whole repeats per loop; crop 0.5 leaves v 0.25..0.75.
    EXPECT_NEAR(mesh.vertices[(quads - 2) * 4 + 2].u, 13.0f, 1e-4f);
    EXPECT_EQ(mesh.vertices[0].v, 0.25f);
    EXPECT_EQ(mesh.vertices[1].v, 0.75f);
  }
}

TEST_F(ZoneRendererTest, AnimatedFillPicksItsFrameByClockAndWithoutFramesTheSprite) {
  CResourceSprite still, first, second;
  CResourceSpriteAnim animation;
  renderer->m_sprite.Set(&still);
  renderer->m_spriteAnim.Set(&animation);
  // An animation without frames does not hide the fill: the still sprite is used until frames
  // exist.
  EXPECT_EQ(renderer->FillFrame(), &still);
  animation.m_sprites.Resize(2);
  animation.m_sprites[0].Set(&first);
  animation.m_sprites[1].Set(&second);
  const struct {
    float clock;
    const CResourceSprite* frame;
  } kClocks[] = {{0.0f, &first}, {0.05f, &second}, {0.07f, &first}, {1.0f, &first}};
  // The frames loop: the second shows at 0.05, and by 0.07 the first is back.
  for (const auto& c : kClocks) {
    renderer->fillClock = c.clock;
    EXPECT_EQ(renderer->FillFrame(), c.frame) << c.clock;
  }
  // The renderer belongs to the fixture's tree and outlives these local resources, so its
  // references are dropped while they still exist.
  renderer->m_spriteAnim.Set(nullptr);
  renderer->m_sprite.Set(nullptr);
  animation.m_sprites.Clear();
}

// Draws through a headless render system and counts the frame's commands.
class ZoneRendererDrawTest : public ZoneRendererTest {
 protected:
  // The base set-up must come first, as it creates the renderer configured here. Two walls share
  // the layer of "main" and a third sits under "raised" at layer 5, which gives two batches.
  void SetUp() override {
    ZoneRendererTest::SetUp();
    render.InitHeadless();
    render.Device().CreateContext(context);
    render.Recorder().BeginFrame(context, 800, 600);
    renderer->m_className.Set("CEntityZoneWall");
    renderer->m_layer = 2;
    CEntityScene* main = MakeMarkedScene(&root, "main", {});
    AddZone<CEntityZoneWall>(main, Box(0, 0, 10, 10));
    AddZone<CEntityZoneWall>(main, Box(20, 0, 30, 10));
    CEntityScene* raised = MakeMarkedScene(&root, "raised", {});
    raised->m_layer = 5;
    AddZone<CEntityZoneWall>(raised, Box(40, 0, 50, 10));
  }
  void TearDown() override { render.Device().DestroyContext(context); }
  // Slot 1 is the one named in the DrawContext that the tests pass to Draw.
  const GrowableArray<DrawCommand>& Commands() const { return context.slots[1].commands; }

  RenderSystem render;
  RenderContext context;
};

TEST_F(ZoneRendererDrawTest, ZonesSharingALayerGoOutAsOneFillAndOneBand) {
  // A zone's layer adds to the renderer's: 0 + 2 for the walls in "main", 5 + 2 for the raised
  // one, with each band one layer above its fill. Primitives are triangles, so two squares make 4
  // in the fill and 2 x 8 quads make 32 in the band.
  renderer->Draw(Rect(), DrawContext{&render, &context, 1});
  ASSERT_EQ(Commands().Count(), 4u);
  const DrawCommand& fill = Commands()[0];
  const DrawCommand& band = Commands()[1];
  EXPECT_EQ(fill.layer, 2);
  EXPECT_EQ(fill.primitiveCount, 4);  // two squares
  EXPECT_EQ(fill.blendMode, 0);
  EXPECT_EQ(band.layer, 3);
  EXPECT_EQ(band.primitiveCount, 32);  // two squares, 8 quads each
  EXPECT_EQ(band.blendMode, 2);
  EXPECT_EQ(band.indexBuffer, render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(Commands()[2].layer, 7);
  EXPECT_EQ(Commands()[3].layer, 8);
}

TEST_F(ZoneRendererDrawTest, TransparentPartsAndHiddenRenderersDrawNothing) {
  renderer->m_spriteColor.a = 0.0f;
  renderer->Draw(Rect(), DrawContext{&render, &context, 1});
  EXPECT_EQ(Commands().Count(), 2u);  // the bands only
  // Starting a new frame empties the slot, so each count covers one Draw. Both batches lose the
  // same part, which leaves 2 of the 4 commands.
  render.Recorder().BeginFrame(context, 800, 600);
  renderer->m_spriteColor.a = 1.0f;
  renderer->m_innerColor.a = renderer->m_outerColor.a = 0.0f;
  renderer->Draw(Rect(), DrawContext{&render, &context, 1});
  EXPECT_EQ(Commands().Count(), 2u);  // the fills only
  render.Recorder().BeginFrame(context, 800, 600);
  // The renderer's own alpha multiplies into fill and band alike, so zero here removes both.
  renderer->m_color.a = 0.0f;
  renderer->Draw(Rect(), DrawContext{&render, &context, 1});
  EXPECT_EQ(Commands().Count(), 0u);
}

}  // namespace
