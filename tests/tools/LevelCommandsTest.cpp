#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/tools/VgtoolRunner.h"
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

// The reference inputs beside the level sources win their levels through the
// flight step, and each level's map is drawn with the run on it.
TEST(LevelCommandsTest, ReferenceInputsWinWorldOneAndTheirMapsAreDrawn) {
  for (const char* level : {"101", "102", "103", "104"}) {
    const std::string input = std::string(VG_CONTENT_DIR) + "/levels/level_0" + level + ".input";
    const std::string picture = WriteTempFile(std::string("map_") + level + ".png", "");
    const VgtoolResult result =
        RunVgtool("level-map " + DataOption() + " --input '" + input + "' " + level + " '" + picture + "'");
    EXPECT_EQ(result.exitCode, 0) << level;
    EXPECT_NE(result.output.find("succeeded"), std::string::npos) << level << ": " << result.output;
    EXPECT_GT(std::filesystem::file_size(picture), 1000u) << level;
  }
}

TEST(LevelCommandsTest, SolverWinsAnOpenLevelAndItsScriptReplaysTheWin) {
  const std::string level = CompiledLevel("level_9904", "bounds -300 -200 300 200\nspawn -200 0\ntarget circle 200 0 50\n");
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
}
