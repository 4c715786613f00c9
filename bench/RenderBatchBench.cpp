// The batcher's cost per sprite (fill, sort, merge) and the draw calls it
// leaves, through the real command path without GL; beside it, the same
// sprites submitted through SDL_Renderer (its OpenGL back end, batching on),
// the peer the recorder is measured against.
//
// Run as "vg_render_bench --count WORKLOAD SPRITES FRAMES" it records (or, for
// the workload "sdl", submits) that many frames and nothing else, for an
// instruction count under callgrind: see bench/README.md and
// bench/instructions-per-sprite.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace {
constexpr uint32_t kAtlasPage = 7;  // the one texture every sprite samples
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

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

// Where sprite i of a frame goes: 16 x 16 pixels on a 100-column grid.
float SpriteX(uint32_t i) { return static_cast<float>(i % 100) * 16.0f - 800.0f; }
float SpriteY(uint32_t i) { return static_cast<float>(i / 100) * 8.0f - 500.0f; }

void FillSprites(RenderSystem& render, RenderContext& context, Field field, uint32_t count) {
  render.Recorder().BeginFrame(context, kWidth, kHeight);
  const uint32_t white = 0xFFFFFFFFu;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t first = 0;
    VertexSprite* v = render.Recorder().AllocVertices<VertexSprite>(context, first, 4);
    if (!v) return;
    const float x = SpriteX(i);
    const float y = SpriteY(i);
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

// One frame of the recorder: fill, sort, merge (what callgrind counts).
__attribute__((noinline)) void RecordSpriteFrame(RenderSystem& render, RenderContext& context, Field field,
                                                 uint32_t count) {
  FillSprites(render, context, field, count);
  render.Recorder().SortCommands(context, 1);
  render.Recorder().MergeCommands(context, 1);
}

double Nanoseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Fill + sort + merge of one frame per iteration, in nanoseconds per sprite,
// and what the executed frame drew.
void BM_SpriteBatch(benchmark::State& state, Field field) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  RenderSystem render;
  render.InitHeadless();
  RenderContext context;
  render.Device().CreateContext(context);
  double fill = 0, sort = 0, merge = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    FillSprites(render, context, field, count);
    fill += Nanoseconds(start);
    start = std::chrono::steady_clock::now();
    render.Recorder().SortCommands(context, 1);
    sort += Nanoseconds(start);
    start = std::chrono::steady_clock::now();
    render.Recorder().MergeCommands(context, 1);
    merge += Nanoseconds(start);
    render.Device().ExecuteFrame(context, 0, kWidth, kHeight);
  }
  const double perSprite = static_cast<double>(state.iterations()) * count;
  state.counters["fill_ns_per_sprite"] = fill / perSprite;
  state.counters["sort_ns_per_sprite"] = sort / perSprite;
  state.counters["merge_ns_per_sprite"] = merge / perSprite;
  state.counters["total_ns_per_sprite"] = (fill + sort + merge) / perSprite;
  state.counters["draw_calls"] = context.counters.drawCalls;
  state.counters["state_runs"] = context.counters.stateRuns;
  render.Device().DestroyContext(context);
}

// SDL_Renderer through its OpenGL back end with batching, in a hidden window.
class SdlPeer {
 public:
  SdlPeer() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer) texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    if (texture) {
      std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
      SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
  }
  ~SdlPeer() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  bool Ready() const { return texture != nullptr; }
  const char* Error() const { return SDL_GetError(); }

  // The submission of one frame's sprites: the same quads, texture and blend as the recorder's.
  __attribute__((noinline)) void SubmitSdlFrame(uint32_t count) {
    const SDL_Rect source{0, 0, 16, 16};
    for (uint32_t i = 0; i < count; ++i) {
      const SDL_FRect target{SpriteX(i) + kWidth / 2, kHeight / 2 - SpriteY(i) - 16, 16, 16};
      SDL_RenderCopyF(renderer, texture, &source, &target);
    }
  }
  // Executes what was submitted (not part of the submission's cost).
  void Flush() { SDL_RenderFlush(renderer); }

 private:
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
};

void BM_SdlRendererSubmission(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  SdlPeer peer;
  if (!peer.Ready()) {
    state.SkipWithError(peer.Error());
    return;
  }
  double submit = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peer.SubmitSdlFrame(count);
    submit += Nanoseconds(start);
    peer.Flush();
  }
  state.counters["total_ns_per_sprite"] = submit / (static_cast<double>(state.iterations()) * count);
}

// 13107 sprites fill the 1 MiB vertex stream (80 bytes each).
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_one_layer, Field::kOneLayer)->Arg(1000)->Arg(13107);
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_layers_in_order, Field::kLayersInOrder)->Arg(1000)->Arg(13107);
BENCHMARK_CAPTURE(BM_SpriteBatch, one_page_layers_interleaved, Field::kLayersInterleaved)->Arg(1000)->Arg(13107);
BENCHMARK(BM_SdlRendererSubmission)->Arg(1000)->Arg(13107);

// The counting mode: frames of one workload and nothing else.
int CountFrames(const char* workload, uint32_t count, uint32_t frames) {
  if (strcmp(workload, "sdl") == 0) {
    SdlPeer peer;
    if (!peer.Ready()) {
      fprintf(stderr, "SDL_Renderer: %s\n", peer.Error());
      return 1;
    }
    for (uint32_t f = 0; f < frames; ++f) {
      peer.SubmitSdlFrame(count);
      peer.Flush();
    }
    return 0;
  }
  const struct {
    const char* name;
    Field field;
  } fields[] = {{"one_layer", Field::kOneLayer},
                {"layers_in_order", Field::kLayersInOrder},
                {"layers_interleaved", Field::kLayersInterleaved}};
  for (const auto& known : fields) {
    if (strcmp(workload, known.name) != 0) continue;
    RenderSystem render;
    render.InitHeadless();
    RenderContext context;
    render.Device().CreateContext(context);
    for (uint32_t f = 0; f < frames; ++f) {
      RecordSpriteFrame(render, context, known.field, count);
      render.Device().ExecuteFrame(context, 0, kWidth, kHeight);
    }
    printf("%s %u sprites: %u draw calls, %u state runs\n", workload, count, context.counters.drawCalls,
           context.counters.stateRuns);
    render.Device().DestroyContext(context);
    return 0;
  }
  fprintf(stderr, "unknown workload '%s' (one_layer, layers_in_order, layers_interleaved, sdl)\n", workload);
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && strcmp(argv[1], "--count") == 0)
    return CountFrames(argv[2], static_cast<uint32_t>(atoi(argv[3])), static_cast<uint32_t>(atoi(argv[4])));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
