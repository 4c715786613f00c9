/*
 * Derives access to worlds from the stored best times at every call and caches nothing.
 */
#include "game/menus/WorldProgress.h"

#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"

bool WorldProgress::IsWorldComplete(int world) const {
  const int levels = LevelsInWorld(world);
  // Without this check a world with no levels would pass the loop and count as complete.
  if (levels == 0) return false;
  for (int level = 1; level <= levels; ++level)
    if (stats.Get(world * 100 + level, "best_time") == 0) return false;
  return true;
}

bool WorldProgress::IsWorldOpen(int world) const {
  if (world == kFirstWorld) return true;
  if (world < kFirstWorld || world > kLastWorld) return false;
  return IsWorldComplete(world - 1);
}
