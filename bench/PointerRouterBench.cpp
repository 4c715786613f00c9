// A game state rebuilds its list of UI entities on every pointer event (so a
// destroyed entity is never called); this measures a rebuild plus a pick on a
// menu-sized tree.
#include <benchmark/benchmark.h>

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"
#include "engine/ui/EntityButton.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/UiClasses.h"

namespace {

// `panels` panels of `buttons` buttons each, every button under its own placed renderable.
CEntity* BuildMenu(int panels, int buttons) {
  RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(), AnimationClassProviders(),
                          StageClassProviders(), ShapeClassProviders(), UiClassProviders()});
  CEntity* root = new CEntity();
  for (int p = 0; p < panels; ++p) {
    auto* panel = new CEntityRenderable();
    panel->m_layer = p;
    panel->AttachTo(root);
    for (int b = 0; b < buttons; ++b) {
      auto* holder = new CEntityRenderable();
      holder->m_position = {static_cast<float>(b * 60 - 300), static_cast<float>(p * 40 - 200)};
      holder->AttachTo(panel);
      auto* button = new CEntityButton();
      button->m_width = 50;
      button->m_height = 30;
      button->AttachTo(holder);
    }
  }
  return root;
}

void BM_RebuildAndPick(benchmark::State& state) {
  CEntity* root = BuildMenu(static_cast<int>(state.range(0)), 10);
  PointerRouter router;
  router.SetViewToUi(Matrix3::Identity());
  for (auto _ : state) {
    router.Rebuild(root);
    benchmark::DoNotOptimize(router.Pick({0.0f, 0.0f}));
  }
  state.SetItemsProcessed(state.iterations() * router.EntityCount());
  delete root;
}
BENCHMARK(BM_RebuildAndPick)->Arg(2)->Arg(10)->Arg(50);

}  // namespace
