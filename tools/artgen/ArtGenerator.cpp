#include "tools/artgen/ArtGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/artgen/ArtPainters.h"
#include "tools/artgen/AtlasWriter.h"
#include "tools/gencommon/PngFile.h"
#include "tools/gencommon/RectPacker.h"

namespace fs = std::filesystem;

namespace {

// Free pixels around every sprite on a single-resolution page (doubled on the
// double-resolution page): enough that bilinear filtering and the first mip
// levels never reach a neighbour.
constexpr int kSpriteGap = 2;
constexpr int kMaxPageSize = 2048;

struct PaintedItem {
  Image single;
  Image twice;
};

bool PaintItem(const ArtRecipe& recipe, const ArtItem& item, PaintedItem& painted) {
  ArtParameters parameters(item);
  Canvas single(item.width, item.height, 1);
  Canvas twice(item.width, item.height, 2);
  if (!PaintArtItem(item, parameters, single) || !PaintArtItem(item, parameters, twice)) {
    fprintf(stderr, "%s:%d: '%s': unknown kind '%s'\n", recipe.path.c_str(), item.line, item.name.c_str(),
            item.kind.c_str());
    return false;
  }
  if (!parameters.Check(recipe.path)) return false;
  painted.single = single.ToImage();
  painted.twice = twice.ToImage();
  return true;
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) fprintf(stderr, "Unable to write '%s'\n", path.string().c_str());
  return static_cast<bool>(out);
}

bool WritePages(const ArtRecipe& recipe, const std::vector<const ArtItem*>& sprites,
                const std::vector<PaintedItem*>& pictures, const fs::path& data) {
  std::vector<std::pair<int, int>> sizes;
  for (const ArtItem* item : sprites) sizes.emplace_back(item->width, item->height);
  std::vector<RectPacker::Placement> placements;
  int pageWidth = 0, pageHeight = 0;
  if (!sprites.empty() && !RectPacker(kSpriteGap, kMaxPageSize / 2).Pack(sizes, placements, pageWidth, pageHeight)) {
    fprintf(stderr, "%s: the sprites do not fit on one %d x %d page\n", recipe.path.c_str(), kMaxPageSize / 2,
            kMaxPageSize / 2);
    return false;
  }
  const std::string pageSingle = "atlas_" + recipe.page + "__1x";
  const std::string pageTwice = "atlas_" + recipe.page + "__2x";
  Image single(pageWidth, pageHeight), twice(pageWidth * 2, pageHeight * 2);
  std::vector<AtlasRegion> regionsSingle, regionsTwice;
  for (size_t i = 0; i < sprites.size(); ++i) {
    const auto [x, y] = placements[i];
    single.Blit(pictures[i]->single, x, y);
    twice.Blit(pictures[i]->twice, x * 2, y * 2);
    regionsSingle.push_back({sprites[i]->name, x, y, sprites[i]->width, sprites[i]->height});
    regionsTwice.push_back({sprites[i]->name + "__2x", x * 2, y * 2, sprites[i]->width * 2, sprites[i]->height * 2});
  }
  if (!sprites.empty() &&
      (!WritePng((data / "textures" / (pageSingle + ".png")).string(), single) ||
       !WritePng((data / "textures" / (pageTwice + ".png")).string(), twice) ||
       !WriteText(data / "resources" / (recipe.page + "__2x.atlas"), AtlasJson(pageTwice, regionsTwice))))
    return false;
  return WriteText(data / "resources" / (recipe.page + ".atlas"), AtlasJson(pageSingle, regionsSingle));
}

}  // namespace

bool GenerateArt(const ArtRecipe& recipe, const std::string& dataFolder) {
  const fs::path data(dataFolder);
  std::error_code error;
  fs::create_directories(data / "textures", error);
  fs::create_directories(data / "resources", error);

  std::vector<PaintedItem> painted(recipe.items.size());
  std::vector<const ArtItem*> sprites;
  std::vector<PaintedItem*> spritePictures;
  std::vector<std::string> repeating;
  for (size_t i = 0; i < recipe.items.size(); ++i) {
    const ArtItem& item = recipe.items[i];
    if (!PaintItem(recipe, item, painted[i])) return false;
    if (!item.standalone) {
      sprites.push_back(&item);
      spritePictures.push_back(&painted[i]);
      continue;
    }
    if (!WritePng((data / "textures" / (item.name + ".png")).string(), painted[i].single) ||
        !WritePng((data / "textures" / (item.name + "__2x.png")).string(), painted[i].twice))
      return false;
    if (item.tile) {
      repeating.push_back(item.name);
      repeating.push_back(item.name + "__2x");
    }
  }
  if (!repeating.empty() &&
      !WriteText(data / "resources" / (recipe.page + ".params"), RepeatingTexturesJson(repeating)))
    return false;
  return WritePages(recipe, sprites, spritePictures, data);
}
