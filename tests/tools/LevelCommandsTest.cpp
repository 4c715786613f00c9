#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LevelSources.h"
#include "tests/tools/VgtoolRunner.h"
#include "tools/gencommon/PngFile.h"
#include "tools/levelgen/LevelSource.h"
#include "tools/levelgen/LevelTemplateWriter.h"

namespace {

std::string DataOption() { return std::string("--data '") + VG_DATA_DIR + "'"; }

// A level compiled from source text into a template file of the temp folder.
std::string CompiledLevel(const std::string& name, const std::string& source) {
  LevelSource level;
  if (!ReadLevelSource(WriteTempFile(name + ".level", source), level)) return "";
  return WriteTempFile(name + ".dat", WriteLevelTemplate(level));
}

}  // namespace

// One world's levels per test, so that worlds run side by side.
class WorldLevelsTest : public ::testing::TestWithParam<int> {
 protected:
  std::vector<int> Levels() const {
    std::vector<int> levels;
    for (int level : LevelSourceNumbers(std::string(VG_CONTENT_DIR) + "/levels"))
      if (level / 100 == GetParam()) levels.push_back(level);
    return levels;
  }
};

// The reference inputs beside the level sources win their levels through the
// flight step, and each level's map is drawn with the run on it.
TEST_P(WorldLevelsTest, ReferenceInputsWinAndTheirMapsAreDrawn) {
  const std::vector<int> levels = Levels();
  EXPECT_FALSE(levels.empty()) << "world " << GetParam() << " has no levels";
  for (int number : levels) {
    const std::string level = std::to_string(number);
    const std::string input = std::string(VG_CONTENT_DIR) + "/levels/" + LevelName(number) + ".input";
    const std::string picture = WriteTempFile("map_" + level + ".png", "");
    const VgtoolResult result =
        RunVgtool("level-map " + DataOption() + " --input '" + input + "' " + level + " '" + picture + "'");
    EXPECT_EQ(result.exitCode, 0) << level;
    EXPECT_NE(result.output.find("succeeded"), std::string::npos) << level << ": " << result.output;
    EXPECT_GT(std::filesystem::file_size(picture), 1000u) << level;
  }
}

// No level asks for frame-perfect input: a pilot whose stick reaches the
// craft three frames late still wins each one.
TEST_P(WorldLevelsTest, LatePilotStillWinsEveryLevel) {
  for (int number : Levels()) {
    const VgtoolResult result = RunVgtool("solve " + DataOption() + " --delay 3 " + std::to_string(number) + " 2>&1");
    EXPECT_EQ(result.exitCode, 0) << number << ": " << result.output;
    EXPECT_NE(result.output.find("Solved: level " + LevelName(number) + " time "), std::string::npos) << result.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldLevelsTest, ::testing::Range(1, 9));

// The contact sheet holds every map: a row per world, eight cells per row.
TEST(LevelCommandsTest, LevelSheetSetsTheMapsOutARowPerWorld) {
  const std::string sheet = WriteTempFile("sheet.png", "");
  const std::string inputs = std::string(VG_CONTENT_DIR) + "/levels";
  const VgtoolResult result =
      RunVgtool("level-sheet " + DataOption() + " --inputs '" + inputs + "' '" + sheet + "' 101 102 201");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("Run: level level_0201 succeeded"), std::string::npos) << result.output;
  Image image;
  ASSERT_TRUE(ReadPng(sheet, image));
  EXPECT_EQ(image.width, 8 + 8 * (256 + 8));
  EXPECT_EQ(image.height, 8 + 2 * (256 + 8));
  EXPECT_EQ(RunVgtool("level-sheet " + DataOption() + " '" + sheet + "' 101 9999").exitCode, 1);
  EXPECT_EQ(RunVgtool("level-sheet '" + sheet + "'").exitCode, 2);
}

TEST(LevelCommandsTest, SolverWinsAnOpenLevelAndItsScriptReplaysTheWin) {
  const std::string level =
      CompiledLevel("level_9904", "bounds -300 -200 300 200\nspawn -200 0\ntarget circle 200 0 50\n");
  ASSERT_FALSE(level.empty());
  const std::string script = WriteTempFile("level_9904.input", "");
  VgtoolResult result = RunVgtool("solve " + DataOption() + " --out '" + script + "' '" + level + "'");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("Solved: level"), std::string::npos) << result.output;
  result = RunVgtool("level-map " + DataOption() + " --input '" + script + "' '" + level + "' '" +
                     WriteTempFile("map_9904.png", "") + "'");
  EXPECT_NE(result.output.find("succeeded"), std::string::npos) << result.output;
}

TEST(LevelCommandsTest, SolverReportsAWalledOffTargetAsUnfinishable) {
  // The target lies inside a wall's outline: clear of it, but out of reach.
  const std::string level = CompiledLevel(
      "level_9905", "bounds -300 -200 300 200\nspawn -200 0\ntarget circle 180 0 40\nwall box 180 0 180 180\n");
  ASSERT_FALSE(level.empty());
  const VgtoolResult result = RunVgtool("solve " + DataOption() + " '" + level + "'");
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_NE(result.output.find("Unfinishable"), std::string::npos) << result.output;
}

TEST(LevelCommandsTest, LevelThatDoesNotExistIsAnError) {
  EXPECT_EQ(RunVgtool("solve " + DataOption() + " 9999").exitCode, 1);
  EXPECT_EQ(RunVgtool("level-map " + DataOption() + " 9999 '" + WriteTempFile("none.png", "") + "'").exitCode, 1);
  EXPECT_EQ(RunVgtool("solve").exitCode, 2);
  for (const char* delay : {"soon", "-1", "61", "3x"})
    EXPECT_EQ(RunVgtool("solve " + DataOption() + " --delay " + delay + " 101").exitCode, 2) << delay;
}
