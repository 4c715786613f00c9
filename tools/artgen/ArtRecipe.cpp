#include "tools/artgen/ArtRecipe.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include "tools/gencommon/RecipeText.h"

namespace {

// The double-resolution picture must stay within 2048 pixels, a texture
// size every supported device holds.
constexpr int kMaxItemSize = 1024;

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// Names go into file names, JSON keys and templates: letters, digits and
// single underscores only (a double underscore would read as a resolution
// suffix).
bool IsPlainName(const std::string& name) {
  if (name.empty() || name.find("__") != std::string::npos) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool StartItem(const RecipeLine& line, ArtRecipe& recipe) {
  if (line.words.size() != 3) return false;
  ArtItem item;
  item.standalone = line.words[0] == "texture";
  item.name = line.words[1];
  item.kind = line.words[2];
  item.line = line.number;
  recipe.items.push_back(std::move(item));
  return true;
}

bool ApplyItemStatement(const RecipeLine& line, ArtItem& item) {
  const std::string& key = line.words[0];
  if (key == "size")
    return line.words.size() == 3 && ParseRecipeInteger(line.words[1], item.width) &&
           ParseRecipeInteger(line.words[2], item.height) && item.width > 0 && item.height > 0 &&
           item.width <= kMaxItemSize && item.height <= kMaxItemSize;
  if (key == "tile") {
    item.tile = true;
    return line.words.size() == 1 && item.standalone;
  }
  item.parameters.emplace(key, std::vector<std::string>(line.words.begin() + 1, line.words.end()));
  return true;
}

bool CheckItem(const ArtRecipe& recipe, const ArtItem& item, std::set<std::string>& names) {
  const char* problem = nullptr;
  if (item.width == 0)
    problem = "has no size";
  else if (item.tile && (!IsPowerOfTwo(item.width) || !IsPowerOfTwo(item.height)))
    problem = "tiles but its size is not a power of two";
  else if (!IsPlainName(item.name))
    problem = "needs a name of letters, digits and single underscores";
  else if (!names.insert(item.name).second)
    problem = "is defined twice";
  if (problem) fprintf(stderr, "%s:%d: '%s' %s\n", recipe.path.c_str(), item.line, item.name.c_str(), problem);
  return problem == nullptr;
}

}  // namespace

bool ReadArtRecipe(const std::string& path, ArtRecipe& recipe) {
  std::vector<RecipeLine> lines;
  if (!ReadRecipeLines(path, lines)) return false;
  recipe = ArtRecipe{};
  recipe.path = path;
  const std::string fileName = std::filesystem::path(path).filename().string();
  recipe.page = fileName.substr(0, fileName.find('.'));
  for (const RecipeLine& line : lines) {
    const bool header = line.words[0] == "sprite" || line.words[0] == "texture";
    const bool ok =
        header ? StartItem(line, recipe) : !recipe.items.empty() && ApplyItemStatement(line, recipe.items.back());
    if (!ok) {
      fprintf(stderr, "%s:%d: bad statement '%s'\n", path.c_str(), line.number, line.words[0].c_str());
      return false;
    }
  }
  std::set<std::string> names;
  for (const ArtItem& item : recipe.items)
    if (!CheckItem(recipe, item, names)) return false;
  return true;
}
