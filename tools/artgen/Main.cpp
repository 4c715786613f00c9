#include <string>
#include <vector>

#include "tools/artgen/ArtGenerator.h"
#include "tools/artgen/ArtRecipe.h"
#include "tools/gencommon/GeneratorArguments.h"

int main(int argc, char** argv) {
  std::string dataFolder;
  std::vector<std::string> recipes;
  if (!ParseGeneratorArguments(argc, argv, "usage: vg_artgen --out DATA RECIPE.art ...\n", dataFolder, recipes))
    return 2;
  for (const std::string& path : recipes) {
    ArtRecipe recipe;
    if (!ReadArtRecipe(path, recipe) || !GenerateArt(recipe, dataFolder)) return 1;
  }
  return 0;
}
