// Sprites build their grids and run their modifiers on the CPU every frame, and
// text lays out every glyph on every draw; these measure what one draw costs.
#include <benchmark/benchmark.h>

#include <string>

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceTexture.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/sprites/EntitySpriteModifierPosition.h"
#include "engine/sprites/EntitySpriteModifierSubdivide.h"
#include "engine/sprites/SpriteClasses.h"
#include "engine/stage/StageClasses.h"
#include "engine/text/TextLayout.h"

namespace {

// A sprite subdivided into size x size cells with a noise modifier, drawn into a headless frame.
void BM_SubdividedNoiseSprite(benchmark::State& state) {
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          AnimationClassProviders(), StageClassProviders(), ShapeClassProviders(),
                          SpriteClassProviders()});
  RenderSystem render;
  render.InitHeadless();
  RenderContext context;
  render.Device().CreateContext(context);
  CResourceTexture page;
  page.m_width = page.m_height = 256;
  CResourceSprite image;
  image.m_texture[0].Set(&page);
  image.m_width = image.m_height = image.m_sourceWidth = image.m_sourceHeight = 128;
  CEntity root;
  auto* sprite = new CEntitySprite();
  sprite->m_diffuseSprite.Set(&image);
  sprite->AttachTo(&root);
  auto* subdivide = new CEntitySpriteModifierSubdivide();
  subdivide->m_width = subdivide->m_height = static_cast<int32_t>(state.range(0));
  subdivide->AttachTo(sprite);
  (new CEntitySpriteModifierNoise())->AttachTo(sprite);
  for (auto _ : state) {
    render.Recorder().BeginFrame(context, 1024, 768);
    sprite->Draw(Rect(), DrawContext{&render, &context, 1});
    benchmark::DoNotOptimize(context.vertexUsed);
    render.Device().ExecuteFrame(context, 0, 1024, 768);  // headless: counts and empties the streams
  }
  state.SetItemsProcessed(state.iterations() * (state.range(0) + 1) * (state.range(0) + 1));
  render.Device().DestroyContext(context);
}
BENCHMARK(BM_SubdividedNoiseSprite)->Arg(4)->Arg(16)->Arg(64);

// A paragraph of about 400 characters wrapped and justified into a box.
void BM_JustifiedParagraph(benchmark::State& state) {
  BitmapFontTables tables;
  tables.lineHeight = 20;
  for (int c = 'a'; c <= 'z'; ++c) tables.glyphs[c] = {0, 0, 8, 12, 0, 0, 9, 0, 0};
  TextFont font;
  font.tables = &tables;
  font.textureWidth = font.textureHeight = 256;
  std::string paragraph;
  while (paragraph.size() < 400) paragraph += "lorem ipsum dolor sit amet ";
  TextLayout::Options options;
  options.boxWidth = 300;
  GrowableArray<VertexSprite> out;
  for (auto _ : state) {
    out.Clear();
    benchmark::DoNotOptimize(TextLayout::Layout(font, paragraph.c_str(), options, out));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(paragraph.size()));
}
BENCHMARK(BM_JustifiedParagraph);

}  // namespace

BENCHMARK_MAIN();
