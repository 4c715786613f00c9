/*
 * Checks level numbers by splitting them into world and level with division by 100.
 */
#include "game/play/LevelNumbers.h"

int LevelsInWorld(int world) {
  if (world < kFirstWorld || world > kLastWorld) return 0;
  return world == 1 ? 4 : 8;
}

bool IsLevelNumber(int level) {
  const int inWorld = level % 100;
  // 108 fails: world 1 has 4 levels, not 8.
  return level > 0 && inWorld >= 1 && inWorld <= LevelsInWorld(level / 100);
}

bool IsLastLevelOfWorld(int level) { return IsLevelNumber(level) && level % 100 == LevelsInWorld(level / 100); }
