// The batcher's cost per sprite (fill, sort, merge) and the draw calls it
// leaves, through the real command path without GL.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace {
constexpr uint32_t kAtlasPage = 7;  // the one texture every sprite samples

enum class Field {
  kOneLayer,          // every sprite on one layer
  kLayersInOrder,     // 8 layers, each layer's sprites submitted together
  kLayersInterleaved  // 8 layers, sprites submitted in scattered layer order
};

uint16_t LayerOf(Field field, uint32_t sprite, uint32_t count) {
  switch (field) {
    case Field::kOneLayer: return 10;
    case Field::kLayersInOrder: return static_cast<uint16_t>(sprite * 8 / count);
    case Field::kLayersInterleaved: return static_cast<uint16_t>((sprite * 2654435761u >> 7) % 8);
  }
  return 0;
}

void FillSprites(RenderSystem& render, RenderContext& context, Field field, uint32_t count) {
  render.Recorder().BeginFrame(context, 1920, 1080);
  const uint32_t white = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t first = 0;
    VertexSprite* v = render.Recorder().AllocVertices<VertexSprite>(context, first, 4);
    if (!v) return;
    const float x = static_cast<float>(i % 100) * 16.0f - 800.0f;
    const float y = static_cast<float>(i / 100) * 8.0f - 500.0f;
    v[0] = {x, y, white, 0.0f, 0.0f};
    v[1] = {x + 16, y, white, 0.25f, 0.0f};
    v[2] = {x, y + 16, white, 0.0f, 0.25f};
    v[3] = {x + 16, y + 16, white, 0.25f, 0.25f};
    DrawCommand* c = render.Recorder().AddCommand(context, 1, nullptr, 0);
    c->indexBuffer = render.Tables().QuadIndexBuffer(1);
    c->vertexBuffer = context.vertexBuffer;
    c->blendMode = kBlendBlended;
    c->texture0 = kAtlasPage;
    c->layer = LayerOf(field, i, count);
    c->vertexFormat = render.Tables().SpriteFormat();
    c->firstVertex = first;
    c->primitiveCount = 2;
    c->primitiveKind = kPrimitiveTriangles;
  }
}

// The fewest draws the sorted list allows: one per run of equal state in
// layer order, and a run of more quads than one quad-buffer draw holds needs several.
uint32_t MinimumDraws(const GrowableArray<DrawCommand>& sorted) {
  uint32_t draws = 0;
  uint32_t runQuads = 0;
  for (uint32_t i = 0; i < sorted.Count(); ++i) {
    const DrawCommand& c = sorted[i];
    const bool sameRun = i > 0 && sorted[i - 1].layer == c.layer && sorted[i - 1].texture0 == c.texture0 &&
                         sorted[i - 1].blendMode == c.blendMode && sorted[i - 1].textureEnvMode == c.textureEnvMode;
    if (!sameRun || runQuads == StaticIndexData::kQuadCount) {
      ++draws;
      runQuads = 0;
    }
    runQuads += c.primitiveCount / 2;
  }
  return draws;
}

double Nanoseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_SpriteBatch(benchmark::State& state, Field field) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  RenderSystem render;
  render.InitHeadless();
  RenderContext context;
  render.Device().CreateContext(context);
  double fill = 0, sort = 0, merge = 0;
  uint32_t minimum = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FillSprites(render, context, field, count);
    fill += Nanoseconds(start);
    start = std::chrono::steady_clock::now();
    render.Recorder().SortCommands(context, 1);
    sort += Nanoseconds(start);
    minimum = MinimumDraws(context.slots[1].commands);
    start = std::chrono::steady_clock::now();
    render.Recorder().MergeCommands(context, 1);
    merge += Nanoseconds(start);
    render.Device().ExecuteFrame(context, 0, 1920, 1080);
  }
  const double perSprite = static_cast<double>(state.iterations()) * count;
  state.counters["fill_ns_per_sprite"] = fill / perSprite;
  state.counters["sort_ns_per_sprite"] = sort / perSprite;
  state.counters["merge_ns_per_sprite"] = merge / perSprite;
  state.counters["draw_calls"] = context.counters.drawCalls;
  state.counters["minimum_draws"] = minimum;
  state.counters["texture_binds"] = context.counters.textureBinds;
  render.Device().DestroyContext(context);
}

// 13107 sprites fill the 1 MiB vertex stream (80 bytes each).
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_one_layer, Field::kOneLayer)->Arg(1000)->Arg(13107);
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_layers_in_order, Field::kLayersInOrder)->Arg(1000)->Arg(13107);
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_layers_interleaved, Field::kLayersInterleaved)->Arg(1000)->Arg(13107);
}  // namespace

BENCHMARK_MAIN();
