/*
 * Generates a sound file from each recipe in turn, stopping at the first failure with exit code 1;
 * bad arguments give 2.
 */
#include <string>
#include <vector>

#include "tools/gencommon/GeneratorArguments.h"
#include "tools/soundgen/SoundGenerator.h"

int main(int argc, char** argv) {
  std::string dataFolder;
  std::vector<std::string> recipes;
  if (!ParseGeneratorArguments(argc, argv, "usage: vg_soundgen --out DATA RECIPE.sound|RECIPE.track ...\n", dataFolder,
                               recipes))
    return 2;
  for (const std::string& path : recipes)
    if (!GenerateSound(path, dataFolder)) return 1;
  return 0;
}
