// Resource look-ups are bisections over sorted names and run for every
// reference a template names; instancing is linear in entries and keys. These
// measure a name look-up through the variants in a large manager and the
// instancing of a menu-sized template.
#include <benchmark/benchmark.h>

#include <string>

#include "core/KeyValues.h"
#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"

namespace {

void BM_FindThroughVariants(benchmark::State& state) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.Start();
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) registry.Sprites()->Create(("sprite_" + std::to_string(i)).c_str());
  int i = 0;
  for (auto _ : state) {
    // Plain names: the "__2x" candidate misses first, as most look-ups do.
    benchmark::DoNotOptimize(registry.Sprites()->Find(("sprite_" + std::to_string(i++ % count)).c_str()));
  }
  registry.Shutdown();
}
BENCHMARK(BM_FindThroughVariants)->Arg(256)->Arg(4096);

void BM_InstantiateTree(benchmark::State& state) {
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          AnimationClassProviders(), StageClassProviders(), ShapeClassProviders()});
  std::string text = "\"0\" = { \"className\" = \"CEntityPlacable\" \"m_uid\" = \"1\" }\n";
  const int entries = static_cast<int>(state.range(0));
  for (int e = 1; e < entries; ++e)
    text += "\"" + std::to_string(e) + "\" = { \"className\" = \"CEntityRenderable\" \"m_uid\" = \"" +
            std::to_string(e + 1) + "\" \"m_parent\" = \"" +
            (e == 1 ? std::string("0") : "0." + std::to_string(e / 2 + 1)) +
            "\" \"m_position\" = \"1;2\" \"m_layer\" = \"3\" \"m_name\" = \"n" + std::to_string(e) + "\" }\n";
  CKeyValues* tree = CKeyValues::ReadText(text.data(), text.size());
  for (auto _ : state) {
    CEntity* root = InstantiateTree(tree);
    benchmark::DoNotOptimize(root);
    delete root;
  }
  CKeyValues::Destroy(tree);
}
BENCHMARK(BM_InstantiateTree)->Arg(200);

}  // namespace
