// The entity tree recomputes world matrices, layers and colours on every query
// and searches names and uids by walking; these measure what a frame pays for
// that on a menu-sized tree.
#include <benchmark/benchmark.h>

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/RenderList.h"
#include "engine/scene/SceneClasses.h"
#include "engine/scene/UidPath.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"

namespace {

// A root with `width` unnamed groups, each holding a chain of `depth` renderables;
// the last group ends in one named "anchor".
CEntity* BuildTree(int width, int depth) {
  RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(), AnimationClassProviders(),
                          StageClassProviders(), ShapeClassProviders()});
  CEntity* root = new CEntity();
  for (int g = 0; g < width; ++g) {
    CEntity* node = new CEntity();
    node->AttachTo(root);
    for (int d = 0; d < depth; ++d) {
      auto* child = new CEntityRenderable();
      child->m_uid = static_cast<uint16_t>(g * depth + d + 1);
      child->m_position = {1.0f, 2.0f};
      child->m_rotation = 3.0f;
      child->AttachTo(node);
      node = child;
    }
    if (g == width - 1) {
      CEntity* anchor = new CEntity();
      anchor->m_name.Set("anchor");
      anchor->AttachTo(node);
    }
  }
  return root;
}

void BM_RenderPass(benchmark::State& state) {
  CEntity* root = BuildTree(64, 8);
  const Rect view(-1000, -1000, 1000, 1000);
  for (auto _ : state) {
    RenderList list;
    root->Render(list, view, DrawContext{nullptr, nullptr, 1});
    list.Sort();
    benchmark::DoNotOptimize(list.Count());
  }
  delete root;
}
BENCHMARK(BM_RenderPass);

void BM_FindByPathThroughUnnamed(benchmark::State& state) {
  CEntity* root = BuildTree(64, 8);
  for (auto _ : state) benchmark::DoNotOptimize(FindByPath(root, "*/anchor"));
  delete root;
}
BENCHMARK(BM_FindByPathThroughUnnamed);

void BM_ResolveUidPath(benchmark::State& state) {
  CEntity* root = BuildTree(64, 8);
  CEntity* owner = root->m_firstChild->m_firstChild;
  for (auto _ : state) benchmark::DoNotOptimize(ResolveEntityReference(owner, "0.500"));
  delete root;
}
BENCHMARK(BM_ResolveUidPath);

}  // namespace
