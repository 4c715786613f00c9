#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/soundgen/SoundGenerator.h"

int main(int argc, char** argv) {
  std::string dataFolder;
  std::vector<std::string> recipes;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      dataFolder = argv[++i];
    else
      recipes.push_back(argv[i]);
  }
  if (dataFolder.empty() || recipes.empty()) {
    fprintf(stderr, "usage: vg_soundgen --out DATA RECIPE.sound|RECIPE.track ...\n");
    return 2;
  }
  for (const std::string& path : recipes)
    if (!GenerateSound(path, dataFolder)) return 1;
  return 0;
}
