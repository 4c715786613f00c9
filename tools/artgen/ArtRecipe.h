#pragma once

#include <map>
#include <string>
#include <vector>

// One picture of an art recipe: a sprite packed into the recipe's atlas page,
// or a stand-alone texture with a file of its own.
struct ArtItem {
  std::string name;
  std::string kind;           // painter: glow, star, ring, panel, vector, ...
  bool standalone = false;    // "texture" item instead of "sprite"
  bool tile = false;          // stand-alone texture that repeats
  int width = 0, height = 0;  // single-resolution pixels
  int line = 0;               // where the item starts, for messages
  // Painter parameters: name -> every value statement given for it, in
  // order (a parameter such as "path" may repeat).
  std::multimap<std::string, std::vector<std::string>> parameters;
};

struct ArtRecipe {
  std::string page;  // atlas name: the recipe file's base name
  std::string path;
  std::vector<ArtItem> items;
};

// Reads an art recipe (format in content/art/README.md). False with a
// message on stderr on a missing file or a malformed statement.
bool ReadArtRecipe(const std::string& path, ArtRecipe& recipe);
