/*
 * Checks what a sprite entity puts into the render context, from its local quad through the grid
 * vertices to the queued draw command. A typical test describes an image, has the fixture turn it
 * into a resource, sets the entity's fields and draws once, then reads the vertices and the
 * command back from slot 1. Expected values are worked out by hand from one trimmed image, so
 * changing its numbers in the fixture shifts the results here. Later tests cover the grid size,
 * modifier children and the references the entity holds on its resource.
 */
#include <gtest/gtest.h>

#include "engine/scene/BoundsRect.h"
#include "engine/sprites/EntitySpriteModifierSubdivide.h"
#include "engine/sprites/EntitySpriteModifierUVs.h"
#include "tests/engine/sprites/SpriteTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

// Half scale multiplies the finished centred quad, so -15..5 becomes -7.5..2.5. Absolute divides
// by the region's own 20 x 10, not by the untrimmed size, which keeps the area at 1.
TEST_F(SpriteTest, QuadFollowsPivotOriginAndScale) {
  const SpriteImage image = TrimmedImage();
  SpriteImage halfScale = image;
  halfScale.scale = 0.5f;
  struct Case {
    const char* name;
    const SpriteImage* image;
    Vector2 origin;
    bool absolute;
    Rect quad;
  };
  // dx = 5/20 - ox*40/20, dy = (30 - 8 - 10)/10 - oy*30/10.
  const Case cases[] = {
      // The untrimmed image's bottom-left at the position: the region sits 5 right, 12 up.
      {"origin 0", &image, {0, 0}, false, Rect(5, 12, 25, 22)},
      // Centred: the untrimmed 40 x 30 image spans -20..20 and -15..15, the region keeps its place in it.
      {"origin centre", &image, {0.5f, 0.5f}, false, Rect(-15, -3, 5, 7)},
      {"half scale", &halfScale, {0.5f, 0.5f}, false, Rect(-7.5f, -1.5f, 2.5f, 3.5f)},
      // One unit square whatever the pixel size.
      {"absolute", &image, {0, 0}, true, Rect(0.25f, 1.2f, 1.25f, 2.2f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEntitySprite* sprite = AddSprite(c.image);
    sprite->m_origin = c.origin;
    sprite->m_scaleAbsolute = c.absolute;
    const Rect quad = sprite->GetLocalBounds();
    EXPECT_FLOAT_EQ(quad.min.x, c.quad.min.x);
    EXPECT_FLOAT_EQ(quad.min.y, c.quad.min.y);
    EXPECT_FLOAT_EQ(quad.max.x, c.quad.max.x);
    EXPECT_FLOAT_EQ(quad.max.y, c.quad.max.y);
    if (c.absolute) {
      EXPECT_FLOAT_EQ(quad.Width() * quad.Height(), 1.0f);
    }
  }
}

// With the pivot at (10, 10) the left edge is 10 - 0.5 * 40 = -10 and the bottom edge is 30 - 10 -
// 10 - 0.5 * 30 = -5. Texture rows count downwards, so the bottom vertices take v = (30 + 10) /
// 128 and the top ones 30 / 128.
TEST_F(SpriteTest, CentredSpriteWritesWorldVerticesColourAndRegion) {
  SpriteImage image = TrimmedImage();
  image.pivotX = 10;  // trimmed evenly: 10 px each side, 10 px top and bottom
  image.pivotY = 10;
  CEntitySprite* sprite = AddSprite(&image);
  sprite->m_origin = {0.5f, 0.5f};
  sprite->m_position = {100, 50};
  sprite->m_scale = {2, 2};
  sprite->m_color = Color(1, 0.5f, 0.25f, 1);
  const std::vector<VertexSprite> v = DrawGrid(sprite, 4);
  ASSERT_EQ(v.size(), 4u);
  // Quad -10..10 x -5..5 scaled by 2 around (100, 50); bottom row first.
  const float expected[4][4] = {
      {80, 40, 40.0f / 256, 40.0f / 128},
      {120, 40, 60.0f / 256, 40.0f / 128},
      {80, 60, 40.0f / 256, 30.0f / 128},
      {120, 60, 60.0f / 256, 30.0f / 128},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]);
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]);
    // Red sits in the lowest byte and alpha in the highest, so green 0.5 shows up as 7F and blue
    // 0.25 as 3F.
    EXPECT_EQ(v[i].color, 0xFF3F7FFFu);  // truncated: 0.5 -> 127, 0.25 -> 63
  }
  const DrawCommand& command = Command(0);
  EXPECT_EQ(command.indexBuffer, render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(command.texture0, PageOf(sprite));
  // The line above would also hold if both sides were 0, so a real device texture is demanded as
  // well.
  EXPECT_NE(command.texture0, 0u);
  EXPECT_EQ(command.vertexFormat, render.Tables().SpriteFormat());
  EXPECT_EQ(command.primitiveCount, 2);
  EXPECT_EQ(command.primitiveKind, kPrimitiveTriangles);
  EXPECT_EQ(command.matrix, 0);
}

// Layers add up from parent to child, 10 + 5 = 15, while the blend mode is masked: 0x12 & 0xF = 2.
TEST_F(SpriteTest, CommandCarriesBlendModeLowBitsAndInheritedLayer) {
  const SpriteImage image = TrimmedImage();
  CEntityRenderable* group = Add<CEntityRenderable>(nullptr);
  group->m_layer = 10;
  CEntitySprite* sprite = AddSprite(&image, group);
  sprite->m_layer = 5;
  sprite->m_blendMode = 0x12;  // only the low 4 bits count
  ASSERT_EQ(DrawGrid(sprite, 4).size(), 4u);
  EXPECT_EQ(Command(0).blendMode, 2);
  EXPECT_EQ(Command(0).layer, 15);
}

TEST_F(SpriteTest, NothingIsQueuedWithoutImageOrAlphaAndUnuploadedImagesStillDraw) {
  const SpriteImage image = TrimmedImage();
  CEntitySprite* none = AddSprite(nullptr);
  EXPECT_TRUE(DrawGrid(none, 4).empty());
  EXPECT_TRUE(IsEmptyRect(none->GetLocalBounds()));

  CEntitySprite* transparent = AddSprite(&image);
  transparent->m_color.a = 0.0f;
  EXPECT_TRUE(DrawGrid(transparent, 4).empty());

  CEntityRenderable* fadedParent = Add<CEntityRenderable>(nullptr);
  fadedParent->m_color.a = 0.0f;
  EXPECT_TRUE(DrawGrid(AddSprite(&image, fadedParent), 4).empty());
  // Skipped sprites must not take vertex space either; a draw that wrote its grid and then queued
  // no command would pass the checks above but fail here.
  EXPECT_EQ(context.vertexUsed, 0u);

  // MakeSprite still uploads the page and leaves out only the sprite's own upload, so there is a
  // texture to draw with and the log line is the only difference.
  SpriteImage pending = image;
  pending.uploaded = false;
  LogCapture log;
  EXPECT_EQ(DrawGrid(AddSprite(&pending), 4).size(), 4u);
  EXPECT_TRUE(log.Contains("Res: 'ship' not uploaded\n"));
}

TEST_F(SpriteTest, ParallaxDepthBecomesTheCommandsModelMatrix) {
  struct Deep : CEntityRenderable {
    float GetParallaxLayer() const override { return 5.0f; }
  };
  Deep layer;
  const SpriteImage image = TrimmedImage();
  CEntitySprite* sprite = AddSprite(&image);
  sprite->AttachTo(&layer);
  ASSERT_EQ(DrawGrid(sprite, 4).size(), 4u);
  ASSERT_NE(Command(0).matrix, 0);
  // Element 14 is the z translation of the matrix, and it carries the parallax layer's 5.
  EXPECT_FLOAT_EQ(context.matrices[Command(0).matrix].m[14], 5.0f);
  // The parent is a local of this test, so the sprite has to leave it and be deleted before the
  // parent goes out of scope.
  sprite->Detach();
  delete sprite;
}

TEST_F(SpriteTest, SubdivideBuildsARowMajorGridDrawnWithItsWidthsIndexBuffer) {
  const SpriteImage image = TrimmedImage();
  CEntitySprite* sprite = AddSprite(&image);
  auto* subdivide = Add<CEntitySpriteModifierSubdivide>(sprite);
  subdivide->m_width = 9;  // a width the quad-grid table leaves out
  subdivide->m_height = 3;
  // Cells share their edges, so 9 x 3 cells need (9 + 1) * (3 + 1) = 40 vertices, and two
  // triangles per cell make 54.
  const std::vector<VertexSprite> v = DrawGrid(sprite, 40);
  ASSERT_EQ(v.size(), 40u);
  const DrawCommand& command = Command(0);
  EXPECT_EQ(command.indexBuffer, render.Tables().GridIndexBuffer(9));
  EXPECT_EQ(command.primitiveCount, 9 * 3 * 2);
  // Vertex 10 starts row 1, one third up the quad (5..25 x 12..22); vertex 39 is the top-right corner.
  EXPECT_FLOAT_EQ(v[10].x, 5.0f);
  EXPECT_FLOAT_EQ(v[10].y, 12.0f + 10.0f / 3.0f);
  EXPECT_FLOAT_EQ(v[39].x, 25.0f);
  EXPECT_FLOAT_EQ(v[39].y, 22.0f);
  EXPECT_FLOAT_EQ(v[39].v, 30.0f / 128);  // the top row samples the region's upper edge
  EXPECT_FLOAT_EQ(v[0].v, 40.0f / 128);
}

// Values outside the range move to the nearest limit: 1000 x 100000 becomes 64 x 256, and 0 and -3
// both become 1.
TEST_F(SpriteTest, GridSizeComesFromTheFirstSubdivideChildHeldToItsRange) {
  const SpriteImage image = TrimmedImage();
  struct Case {
    int32_t width, height;
    bool enabled;
    uint32_t gridWidth, gridHeight;
  };
  const Case cases[] = {
      {4, 4, true, 4, 4},
      {4, 4, false, 1, 1},  // a disabled subdivide leaves one quad
      {1000, 100000, true, 64, 256},
      {0, -3, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CEntitySprite* sprite = AddSprite(&image);
    auto* first = Add<CEntitySpriteModifierSubdivide>(sprite);
    first->m_width = c.width;
    first->m_height = c.height;
    first->m_enabled = c.enabled;
    // A disabled first child does not hand over to this one: that case still expects 1 x 1, not a
    // width of 7.
    auto* second = Add<CEntitySpriteModifierSubdivide>(sprite);
    second->m_width = 7;  // only the first one counts
    uint32_t w = 0, h = 0;
    sprite->GridSize(w, h);
    EXPECT_EQ(w, c.gridWidth);
    EXPECT_EQ(h, c.gridHeight);
  }
}

// Scroll adds its offset to the texture coordinates. Here u keeps 40 / 256 because the 0.5 belongs
// to the disabled child, while v goes from 0.3125 to 0.5625.
TEST_F(SpriteTest, ModifiersRunInChildOrderAndDisabledOnesAreSkipped) {
  const SpriteImage image = TrimmedImage();
  CEntitySprite* sprite = AddSprite(&image);
  auto* off = Add<CEntitySpriteModifierScroll>(sprite);
  off->m_offset = {0.5f, 0};
  off->m_enabled = false;
  auto* on = Add<CEntitySpriteModifierScroll>(sprite);
  on->m_offset = {0, 0.25f};
  const std::vector<VertexSprite> v = DrawGrid(sprite, 4);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].u, 40.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 40.0f / 128 + 0.25f);
}

// For texture 0 the fixture makes no page at all; for width 0 it makes one but does not upload it.
// Either way the draw must end before a command is queued.
TEST_F(SpriteTest, ImageWithoutTextureDrawsNothing) {
  SpriteImage image = TrimmedImage();
  image.texture = 0;
  EXPECT_TRUE(DrawGrid(AddSprite(&image), 4).empty());
  image.texture = 77;
  image.textureWidth = 0;  // not decoded yet: no size to divide by, no device texture
  EXPECT_TRUE(DrawGrid(AddSprite(&image), 4).empty());
  EXPECT_EQ(CommandCount(), 0u);
}

// The entity is added directly because AddSprite sets the member without taking references. Both
// resources start with no upload, so the counts seen here come from SetSprite alone.
TEST_F(SpriteTest, SetSpriteMovesItsReferencesFromTheOldResourceToTheNew) {
  SpriteImage bare = TrimmedImage();
  bare.texture = 0;  // no page: the references only count
  bare.uploaded = false;
  CResourceSprite* first = MakeSprite(bare);
  CResourceSprite* second = MakeSprite(bare);
  CEntitySprite* sprite = Add<CEntitySprite>(nullptr);
  sprite->SetSprite(first);
  EXPECT_EQ(first->LoadCount(), 1);
  EXPECT_EQ(first->UploadCount(), 1);
  sprite->SetSprite(second);
  EXPECT_EQ(first->LoadCount(), 0);
  EXPECT_EQ(first->UploadCount(), 0);
  EXPECT_EQ(second->UploadCount(), 1);
  char info[64];
  EXPECT_STREQ(sprite->GetDebugInfo(info, sizeof info), "ship");
  // Setting null only releases: the second resource's load count drops to 0 and nothing takes its
  // place.
  sprite->SetSprite(static_cast<CResourceSprite*>(nullptr));
  EXPECT_EQ(second->LoadCount(), 0);
  EXPECT_EQ(sprite->GetSprite(), nullptr);
}

}  // namespace
