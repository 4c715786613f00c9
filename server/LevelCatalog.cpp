/*
 * Loads level templates when they are asked for and keeps the parsed result until the file's time
 * or size changes. Find compares the file's current stamp with the cached one under the lock and
 * reads the file again on a difference. Levels are handed out as shared pointers to const, so a
 * request still using an old one is not disturbed by a reload.
 */
#include "server/LevelCatalog.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/LogSystem.h"

LevelCatalog::LevelCatalog(std::string dataDir) : dataDir(std::move(dataDir)) {}

// Accepts 101 to 899 without the multiples of 100: 200 is refused, 201 is accepted.
bool LevelCatalog::IsLevelNumber(int number) { return number >= 101 && number <= 899 && number % 100 != 0; }

std::string LevelCatalog::TemplatePath(int number) const {
  char name[32];
  std::snprintf(name, sizeof(name), "templates/level_%04d.dat", number);
  return dataDir + "/" + name;
}

std::optional<std::string> LevelCatalog::ReadTemplate(const std::string& name) const {
  // Template names are base names: nothing that could leave the templates folder.
  if (name.empty() || name.size() > 64 ||
      name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::string::npos)
    return std::nullopt;
  std::ifstream file(dataDir + "/templates/" + name + ".dat", std::ios::binary);
  if (!file) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::shared_ptr<const CatalogLevel> LevelCatalog::Find(int number) {
  if (!IsLevelNumber(number)) return nullptr;
  const std::string path = TemplatePath(number);
  struct stat info {};
  const bool exists = stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  const int64_t modified = exists ? static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec : -1;
  const int64_t size = exists ? static_cast<int64_t>(info.st_size) : -1;

  std::lock_guard guard(lock);
  // The number check above bounds this map to 792 entries, 8 times 99. The lock is held to the
  // end, so two requests cannot load the same level at once.
  Cached& cached = levels[number];
  if (cached.modified == modified && cached.size == size) return cached.level;
  // Stamped with no level yet, so a failure below is remembered: later calls return null without
  // parsing or logging again until the file changes. A missing file has the stamp -1, -1.
  cached = {nullptr, modified, size};
  if (!exists) {
    Log(kLogNet, kLogWarning, "Levels: no template '%s'\n", path.c_str());
    return nullptr;
  }
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  auto level = std::make_shared<CatalogLevel>();
  level->number = number;
  level->digest = Sha1(bytes.data(), bytes.size());
  std::string error;
  if (!file.good() && !file.eof()) {
    Log(kLogNet, kLogError, "Levels: unable to read '%s'\n", path.c_str());
    return nullptr;
  }
  // The callback runs while the lock is held, so ReadTemplate must not take it.
  if (!level->geometry.Read(bytes, error, [this](const std::string& name) { return ReadTemplate(name); })) {
    Log(kLogNet, kLogError, "Levels: '%s': %s\n", path.c_str(), error.c_str());
    return nullptr;
  }
  const LevelGeometry& geometry = level->geometry;
  Log(kLogNet, kLogInfo, "Levels: level %d: %zu walls, target %zu points, acceleration bound %g\n", number,
      geometry.walls.size(), geometry.target.points.size(), geometry.accelerationBound);
  if (geometry.movingWalls > 0)
    Log(kLogNet, kLogWarning, "Levels: level %d: %d animated walls are not checked\n", number, geometry.movingWalls);
  if (geometry.targetMoves)
    Log(kLogNet, kLogWarning, "Levels: level %d: the target is animated; runs are not checked against it\n", number);
  if (geometry.nestedTemplates > 0)
    Log(kLogNet, kLogWarning, "Levels: level %d: %d nested templates were not found\n", number,
        geometry.nestedTemplates);
  cached.level = level;
  return cached.level;
}
