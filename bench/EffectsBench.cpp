// What the level effects cost per frame on one core: the space grid's step and
// draw submission, and a screenful of particle emitters updated and submitted,
// through the real command path without GL. The budget is 5 % of a 60 Hz frame
// (0.83 ms); the draw calls left after sorting and merging should be one per
// distinct texture and blend run.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/particles/EntityParticleAttractor.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceTexture.h"
#include "game/GameClasses.h"
#include "game/effects/EntityGrid.h"
#include "game/flight/EntityPointAttractor.h"

namespace {

constexpr int kGridColumns = 64;
constexpr int kGridRows = 48;
constexpr int kForcePoints = 20;
constexpr int kEmitters = 16;
constexpr float kFrame = 1.0f / 60.0f;

// A headless renderer with uploaded test pages, and the level tree the effects live in.
class EffectsScene {
 public:
  EffectsScene() {
    RegisterGameClasses();
    render.InitHeadless();
    ResourceRegistry::Instance().SetRenderSystem(&render);
    render.Device().CreateContext(context);
  }
  ~EffectsScene() {
    delete level;
    for (auto& sprite : sprites) sprite->Unupload();
    for (auto& page : pages) page->Unupload();
    ResourceRegistry::Instance().SetRenderSystem(nullptr);
    render.Device().DestroyContext(context);
  }

  CResourceSprite* Sprite(int size) {
    auto page = std::make_unique<CResourceTexture>();
    page->m_width = page->m_height = size;
    page->m_channels = 4;
    DecodedImage& image = page->Image();
    image.width = image.height = size;
    image.channels = 4;
    image.bitsPerPixel = 32;
    image.pixels.assign(static_cast<size_t>(size * size * 4), 255);
    page->Upload();
    auto sprite = std::make_unique<CResourceSprite>();
    sprite->m_texture[0].Set(page.get());
    sprite->m_width = sprite->m_height = sprite->m_sourceWidth = sprite->m_sourceHeight = size;
    sprite->Upload();
    pages.push_back(std::move(page));
    sprites.push_back(std::move(sprite));
    return sprites.back().get();
  }

  // The grid with force points around it: half pull in the plane, half push out of it.
  void AddGrid() {
    grid = new CEntityGrid();
    grid->m_width = kGridColumns;
    grid->m_height = kGridRows;
    grid->m_spacing = {24.0f, 24.0f};
    grid->m_blendMode = 3;
    grid->m_fadeOutRadiusMax = 800.0f;
    grid->m_sprite.Set(Sprite(64));
    grid->AttachTo(level);
    for (int i = 0; i < kForcePoints; ++i) {
      auto* point = new CEntityPointAttractor();
      point->m_enabled = true;
      point->m_radius = 120.0f;
      point->m_force = i % 2 ? 0.5f : -0.3f;
      point->m_type = i % 2;
      point->m_exponent = 1.0f;
      point->m_position = {static_cast<float>(i % 5) * 250.0f - 500.0f, static_cast<float>(i / 5) * 200.0f - 300.0f};
      point->AttachTo(level);
    }
  }

  // Emitters kept full: two looks of eight, each with an attractor among its particles.
  void AddEmitters() {
    CResourceSprite* looks[2] = {Sprite(32), Sprite(16)};
    for (int i = 0; i < kEmitters; ++i) {
      auto* emitter = new CEntityParticleEmitter();
      emitter->m_sprite.Set(looks[i / (kEmitters / 2)]);
      emitter->m_blendMode = i < kEmitters / 2 ? 3 : 2;
      emitter->m_life = 1e6f;
      emitter->m_spawnRate = 128.0f;
      emitter->m_spawnBox = {200.0f, 100.0f};
      emitter->m_position = {static_cast<float>(i % 4) * 300.0f - 450.0f, static_cast<float>(i / 4) * 200.0f - 300.0f};
      emitter->AttachTo(level);
      auto* pull = new CEntityParticleAttractor();
      pull->m_mass = 50.0f;
      pull->m_rangeMax = 400.0f;
      pull->AttachTo(emitter);
      emitter->Start();
      emitter->Burst();
      emitters.push_back(emitter);
    }
  }

  // One frame of the effects: update, draw submission, sort and merge, execution.
  void Frame(bool withGrid, bool withEmitters) {
    render.Recorder().BeginFrame(context, 1920, 1080);
    const DrawContext draw{&render, &context, 1};
    if (withGrid) grid->Update(kFrame);
    if (withEmitters)
      for (CEntityParticleEmitter* emitter : emitters) emitter->Update(kFrame);
    if (withGrid) grid->Draw(Rect(), draw);
    if (withEmitters)
      for (CEntityParticleEmitter* emitter : emitters) emitter->Draw(Rect(), draw);
    render.Recorder().SortAndMergeSlots(context);
    render.Device().ExecuteFrame(context, 0, 1920, 1080);
  }

  RenderSystem render;
  RenderContext context;
  CEntity* level = new CEntity();
  CEntityGrid* grid = nullptr;
  std::vector<CEntityParticleEmitter*> emitters;
  std::vector<std::unique_ptr<CResourceTexture>> pages;
  std::vector<std::unique_ptr<CResourceSprite>> sprites;
};

void Report(benchmark::State& state, const EffectsScene& scene, uint32_t distinctRuns) {
  state.counters["draw_calls"] = scene.context.counters.drawCalls;
  state.counters["distinct_runs"] = distinctRuns;
  state.counters["vertices"] = scene.context.counters.vertices;
}

void BM_GridStepAndSubmission(benchmark::State& state) {
  EffectsScene scene;
  scene.AddGrid();
  for (auto _ : state) scene.Frame(true, false);
  Report(state, scene, 1);
}
BENCHMARK(BM_GridStepAndSubmission)->Unit(benchmark::kMicrosecond);

void BM_EmittersUpdateAndSubmission(benchmark::State& state) {
  EffectsScene scene;
  scene.AddEmitters();
  for (auto _ : state) scene.Frame(false, true);
  Report(state, scene, 2);
  state.counters["particles"] = static_cast<double>(scene.emitters.size() * scene.emitters[0]->LiveCount());
}
BENCHMARK(BM_EmittersUpdateAndSubmission)->Unit(benchmark::kMicrosecond);

// Both together: the figure the 5 % budget is about.
void BM_EffectsFrame(benchmark::State& state) {
  EffectsScene scene;
  scene.AddGrid();
  scene.AddEmitters();
  for (auto _ : state) scene.Frame(true, true);
  Report(state, scene, 3);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
