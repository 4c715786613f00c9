#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/DrawContext.h"
#include "engine/text/DebugTextRenderer.h"
#include "tests/engine/text/TextTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using EntityTextTest = TextTest;

TEST_F(EntityTextTest, DrawQueuesOneQuadPerGlyphInWorldSpace) {
  CResourceFont* resource = LoadFont();
  ASSERT_EQ(resource->Tables().glyphs['a'].advance, 10);
  CEntityText* text = Add<CEntityText>(nullptr);
  text->m_font.Set(resource);
  text->m_string.Set("aa a");
  text->m_position = {30, -12};
  text->m_rotation = 90;
  text->m_layer = 7;
  text->Draw(Rect(), DrawContext{&render, &context, 1});
  ASSERT_EQ(CommandCount(), 1u);
  const DrawCommand& command = Command(0);
  EXPECT_EQ(command.primitiveCount, 6);  // three glyphs, the blank draws nothing
  EXPECT_EQ(command.indexBuffer, render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(command.blendMode, kBlendBlended);
  EXPECT_EQ(command.texture0, resource->m_sprite->Texture()->DeviceTexture());
  EXPECT_EQ(command.texture1, 0u);
  EXPECT_EQ(command.textureEnvMode, kTexEnvModulate);
  EXPECT_EQ(command.layer, 7);
  EXPECT_EQ(command.vertexFormat, render.Tables().SpriteFormat());
  // No model matrix: the vertices are written through the world matrix, so
  // strings and sprites of one state can share a draw.
  EXPECT_EQ(command.matrix, 0);
  // Centred, "aa a" is 40 wide, so it starts at local x -20; one line of 20, centred: y 10.
  // Turned a quarter about (30, -12), that corner lies at (20, -32).
  const std::vector<VertexSprite> v = Vertices(command, 12);
  EXPECT_NEAR(v[0].x, 20.0f, 1e-4f);
  EXPECT_NEAR(v[0].y, -32.0f, 1e-4f);
  EXPECT_FLOAT_EQ(v[0].u, 64.0f / 256);
  EXPECT_FLOAT_EQ(v[0].v, 32.0f / 128);
}

TEST_F(EntityTextTest, AnAlphaPageIsBoundOnTheSecondUnit) {
  CResourceFont* resource = LoadFont(true);
  CEntityText* text = Add<CEntityText>(nullptr);
  text->m_font.Set(resource);
  text->Draw(Rect(), DrawContext{&render, &context, 1});  // "Text": only its 'T' would draw, and the test font has none
  EXPECT_EQ(CommandCount(), 0u);
  text->m_string.Set("Ba");
  text->Draw(Rect(), DrawContext{&render, &context, 1});
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).texture1, resource->m_sprite->m_texture[1]->DeviceTexture());
  EXPECT_NE(Command(0).texture1, 0u);
  EXPECT_EQ(Command(0).textureEnvMode, kTexEnvAlphaFromUnit1);
}

TEST_F(EntityTextTest, NoFontOrNoAlphaDrawsNothing) {
  CEntityText* none = Add<CEntityText>(nullptr);
  none->m_string.Set("aaa");
  none->Draw(Rect(), DrawContext{&render, &context, 1});
  CEntityText* faded = Add<CEntityText>(nullptr);
  faded->m_font.Set(LoadFont());
  faded->m_string.Set("aaa");
  faded->m_color.a = 0.0f;
  faded->Draw(Rect(), DrawContext{&render, &context, 1});
  EXPECT_EQ(CommandCount(), 0u);
  EXPECT_EQ(context.vertexUsed, 0u);
  char info[32];
  EXPECT_STREQ(faded->GetDebugInfo(info, sizeof info), "aaa");
}

TEST_F(EntityTextTest, DebugDrawFillsTheBoxBelowTheOrigin) {
  CEntityText* text = Add<CEntityText>(nullptr);
  text->DebugDraw(DrawContext{&render, &context, 1}, 0);  // no box: nothing
  EXPECT_EQ(CommandCount(), 0u);
  text->m_width = 200;
  text->m_height = 50;
  text->DebugDraw(DrawContext{&render, &context, 1}, 0);
  ASSERT_EQ(CommandCount(), 1u);
  const auto* v = reinterpret_cast<const VertexDebug*>(context.vertexData.data()) + Command(0).firstVertex;
  EXPECT_FLOAT_EQ(v[0].x, -100.0f);
  EXPECT_FLOAT_EQ(v[0].y, 0.0f);
  EXPECT_FLOAT_EQ(v[3].x, 100.0f);
  EXPECT_FLOAT_EQ(v[3].y, -50.0f);
  EXPECT_EQ(v[0].color, 0x22FF22FFu);
}

TEST_F(EntityTextTest, RenderSystemDebugTextGoesThroughTheTextLayout) {
  DebugTextRenderer drawer;
  drawer.SetRenderSystem(&render);
  drawer.SetFont(0, LoadFont());
  EXPECT_EQ(fontResource->LoadCount(), 2);  // the drawer holds its own references
  render.Debug().SetDebugTextDrawer(&drawer);
  render.Debug().DebugText(context, 0, 1, 10, 20, Color(1, 1, 1, 1), nullptr, "%s%d", "a", 0);  // no '0' glyph
  render.Debug().DebugText(context, 1, 1, 0, 0, Color(1, 1, 1, 1), nullptr, "aa");              // an empty font index
  ASSERT_EQ(CommandCount(), 1u);
  EXPECT_EQ(Command(0).layer, kDebugLayer);
  EXPECT_EQ(Command(0).primitiveCount, 2);
  const std::vector<VertexSprite> v = Vertices(Command(0), 4);
  EXPECT_FLOAT_EQ(v[0].x, 10.0f);
  EXPECT_FLOAT_EQ(v[0].y, 20.0f);
  render.Debug().SetDebugTextDrawer(nullptr);
  drawer.ReleaseFonts();
  EXPECT_EQ(fontResource->LoadCount(), 1);
  drawer.UseHeldFont(2, fontResource.get());  // held by its owner: no references of the drawer's
  EXPECT_EQ(fontResource->LoadCount(), 1);
  drawer.ReleaseFonts();
  EXPECT_EQ(fontResource->LoadCount(), 1);
}

TEST_F(EntityTextTest, DebugFontsLoadWithTheFirstDebugText) {
  DebugTextRenderer drawer;
  drawer.SetRenderSystem(&render);
  CResourceFont* font = LoadFont();
  int loads = 0;
  drawer.LoadFontsOnFirstUse([&] {
    ++loads;
    drawer.UseHeldFont(0, font);
  });
  render.Debug().SetDebugTextDrawer(&drawer);
  EXPECT_EQ(loads, 0);
  render.Debug().DebugText(context, 0, 1, 0, 0, Color(1, 1, 1, 1), nullptr, "a");
  render.Debug().DebugText(context, 0, 1, 0, 0, Color(1, 1, 1, 1), nullptr, "a");
  EXPECT_EQ(loads, 1);
  // The first text is drawn with the fonts it loaded.
  EXPECT_EQ(CommandCount(), 2u);
  render.Debug().SetDebugTextDrawer(nullptr);
  drawer.ReleaseFonts();
}

}  // namespace
