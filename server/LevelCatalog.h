#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/Digest.h"
#include "server/LevelGeometry.h"

// One level as the server checks runs against it.
struct CatalogLevel {
  int number = 0;
  Sha1Digest digest{};  // of the template file's bytes
  LevelGeometry geometry;
};

// The levels of the game's data folder ("templates/level_%04d.dat", loose
// files), read on first use and read again when the file changes.
class LevelCatalog {
 public:
  explicit LevelCatalog(std::string dataDir);

  // Whether number is a level number at all (world 1..8, level 1..99).
  static bool IsLevelNumber(int number);
  std::string TemplatePath(int number) const;

  // The level, or none (with a log line the first time) when its template is
  // missing or lacks what a check needs.
  std::shared_ptr<const CatalogLevel> Find(int number);

 private:
  // A template of the folder by its name, for the levels' nested templates.
  std::optional<std::string> ReadTemplate(const std::string& name) const;

  struct Cached {
    std::shared_ptr<const CatalogLevel> level;
    int64_t modified = -1;  // file time in nanoseconds when read
    int64_t size = -1;
  };

  std::string dataDir;
  std::mutex lock;
  std::map<int, Cached> levels;
};
