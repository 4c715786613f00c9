// Template text through loading and instancing. The input is split at its first
// zero byte into two template files, "a" and "b", which may name each other (or
// themselves) as nested templates, give uid paths of any depth, wrong classes
// for nested objects and long arrays. Instancing "a" must end, build a tree
// without loops, and leave every resource count at 0 once the tree is gone.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"
#include "engine/ui/UiClasses.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDataFolder.h"

namespace {

std::string dataRoot;
FileSystem* files = nullptr;

void WriteTemplate(const char* name, const std::string& text) {
  std::ofstream(dataRoot + "/templates/" + name + ".dat", std::ios::binary) << text;
}

void Check(bool condition, const char* what) {
  if (condition) return;
  fprintf(stderr, "fuzz check failed: %s\n", what);
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          AnimationClassProviders(), StageClassProviders(), ShapeClassProviders(), UiClassProviders()});
  files = StartFuzzDataFolder("template", "templates", dataRoot);
  StartFuzzResources(files);
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.Sprites()->Create("glow");
  registry.Sprites()->Create("glow__2x");
  registry.Textures()->Create("page");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  WriteTemplate("a", input.substr(0, split));
  WriteTemplate("b", split == std::string::npos ? std::string() : input.substr(split + 1));
  LoadTemplateFile("templates/a.dat");
  LoadTemplateFile("templates/b.dat");

  CEntity* root = InstantiateByName("a");
  if (root) {
    Check(root->m_parent == nullptr, "the root has no parent");
    StartTree(root);
    // A loop would never end this walk; the tree is finite, so the count is bounded.
    size_t count = 0;
    for (CEntity* node = root; node; node = NextInSubtree(root, node)) Check(++count < (1u << 24), "the tree ends");
    delete root;
  }
  CheckResourceCountsBalanced();
  return 0;
}
