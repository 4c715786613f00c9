// The worlds as the level numbers describe them against the levels the
// content holds: every level a world counts has a source and a reference run,
// no source lies outside the numbering, and the last level of each world is
// the one after which "next" returns to the menu, where the following world
// is chosen. Each world also has its backdrop and its info panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/play/LevelNumbers.h"
#include "tests/support/LevelSources.h"

namespace fs = std::filesystem;

TEST(WorldLevelsContentTest, EveryWorldHoldsTheLevelsItCountsAndEndsAtItsLast) {
  const fs::path folder = fs::path(VG_CONTENT_DIR) / "levels";
  const std::vector<int> sources = LevelSourceNumbers(folder);
  for (int level : sources) EXPECT_TRUE(IsLevelNumber(level)) << level << " is outside every world";
  for (int world = kFirstWorld; world <= kLastWorld; ++world) {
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

// Each world brings its own sky and the texts and picture of its info panel.
TEST(WorldLevelsContentTest, EveryWorldHasItsBackdropAndInfoPanel) {
  const fs::path content(VG_CONTENT_DIR);
  std::ifstream languageFile(content / "lang" / "01.en.json"), artFile(content / "art" / "space.art");
  std::stringstream language, art;
  language << languageFile.rdbuf();
  art << artFile.rdbuf();
  for (int world = kFirstWorld; world <= kLastWorld; ++world) {
    const std::string panel = "world" + std::to_string(world);
    EXPECT_TRUE(fs::exists(content / "templates" / (LevelName(world * 100) + "_bg.dat"))) << world;
    for (const char* part : {"name", "data", "desc", "credits", "mode"})
      EXPECT_NE(language.str().find("\"#info_" + std::string(part) + "_" + panel + "#\""), std::string::npos)
          << part << " of " << panel;
    EXPECT_NE(art.str().find("sprite menu_info_" + panel + " "), std::string::npos) << panel;
  }
}
