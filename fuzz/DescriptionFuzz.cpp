// Atlas and description files over the in-place JSON reader: the input is split
// at its first zero byte into "resources/a.atlas" and "resources/b.params",
// with values of any type where texts are expected. Loading both ends, twice
// over (a reload changes resources in place), and leaves every resource's counts
// at 0, since nothing holds them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/reflection/ClassOrder.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/ResourceRegistry.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDataFolder.h"

namespace {

std::string dataRoot;
FileSystem* files = nullptr;

void WriteFile(const char* name, const std::string& text) {
  std::ofstream(dataRoot + "/resources/" + name, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders()});
  files = StartFuzzDataFolder("description", "resources", dataRoot);
  StartFuzzResources(files);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  WriteFile("a.atlas", input.substr(0, split));
  WriteFile("b.params", split == std::string::npos ? std::string() : input.substr(split + 1));
  for (int pass = 0; pass < 2; ++pass) {
    if (LoadAtlasFile("resources/a.atlas") < 0 || LoadDescriptionFile("resources/b.params") < 0) abort();
  }
  CheckResourceCountsBalanced();
  return 0;
}
