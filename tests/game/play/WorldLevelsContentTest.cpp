// The worlds as the level numbers describe them against the levels the
// content holds: every level a world counts has a source and a reference run,
// no source lies outside the numbering, and the last level of each world is
// the one after which "next" returns to the menu, where the following world
// is chosen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/play/LevelNumbers.h"
#include "tests/support/LevelSources.h"

namespace fs = std::filesystem;

// The worlds whose levels are made so far, counted from world 1.
constexpr int kWorldsBuilt = 8;

TEST(WorldLevelsContentTest, EveryWorldHoldsTheLevelsItCountsAndEndsAtItsLast) {
  const fs::path folder = fs::path(VG_CONTENT_DIR) / "levels";
  const std::vector<int> sources = LevelSourceNumbers(folder);
  for (int level : sources) EXPECT_TRUE(IsLevelNumber(level)) << level << " is outside every world";
  for (int world = kFirstWorld; world <= kLastWorld; ++world) {
    if (world > kWorldsBuilt) break;
    const int count = LevelsInWorld(world);
    ASSERT_GT(count, 0) << world;
    for (int number = 1; number <= count; ++number) {
      const int level = world * 100 + number;
      EXPECT_TRUE(fs::exists(folder / (LevelName(level) + ".level"))) << level << " has no source";
      EXPECT_TRUE(fs::exists(folder / (LevelName(level) + ".input"))) << level << " has no reference run";
      EXPECT_EQ(IsLastLevelOfWorld(level), number == count) << level;
    }
    EXPECT_FALSE(IsLevelNumber(world * 100 + count + 1)) << world;
  }
}
