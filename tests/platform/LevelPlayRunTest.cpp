// Levels played by the real program from a data folder of test templates:
// scripted runs to success and to failure, the run line and exit codes, what
// the player's files keep, and the best run watched again as a replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "online/KeyValueStore.h"
#include "tests/platform/ProgramRunFolder.h"

namespace fs = std::filesystem;

namespace {

const char* kTiming = " --fixed-dt 0.0166667 --logs";

class LevelPlayRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "data");
    fs::copy(fs::path(VG_PLAY_DATA_PATH) / "templates", folder / "data" / "templates", fs::copy_options::recursive);
  }

  ProgramRunFolder::Result Play(const std::string& arguments, bool headless = true) {
    const std::string display = headless ? "--headless" : "";
    // The software renderer's run-time code defeats the leak checker's unwinding (see the start sequence runs).
    return run.Run(display + kTiming + " " + arguments,
                   "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'");
  }
  std::string Log() const { return ReadWhole(folder / "log.txt"); }

  // Every "Run: ..." line of the log.
  static std::vector<std::string> RunLines(const std::string& log) {
    std::vector<std::string> lines;
    const std::regex line("Run: level [0-9]+ [a-z]+ time [0-9]+ ms distance [0-9]+");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
      lines.push_back(it->str());
    return lines;
  }
  static int TimeOf(const std::string& runLine) {
    int level = 0, time = 0, distance = 0;
    char outcome[16] = {};
    return sscanf(runLine.c_str(), "Run: level %d %15s time %d ms distance %d", &level, outcome, &time, &distance) == 4
               ? time
               : -1;
  }

  // The entry named like a store archive of the documents folder, parsed; none when unreadable.
  CKeyValues* ReadStore(const char* archive) {
    std::vector<uint8_t> bytes;
    const std::string path = (folder / "user" / "documents" / archive).string();
    if (!fileSystem.ReadFromArchive(FolderNone, path.c_str(), archive, bytes, 1 << 20)) return nullptr;
    bool checksumMatches = false;
    CKeyValues* tree =
        KeyValueStore::ParseStoreText(reinterpret_cast<const char*>(bytes.data()), bytes.size(), checksumMatches);
    EXPECT_TRUE(checksumMatches) << archive;
    return tree;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
  FileSystem fileSystem;
};

}  // namespace

TEST_F(LevelPlayRunTest, AScriptedRunSucceedsIsStoredAndReplaysToTheSameTime) {
  ProgramRunFolder::Result result = Play("--level 101 --input '" + std::string(VG_PLAY_DATA_PATH) + "/succeed.txt'");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::vector<std::string> played = RunLines(Log());
  ASSERT_EQ(played.size(), 1u) << Log();
  EXPECT_EQ(played[0].rfind("Run: level 101 succeeded time ", 0), 0u) << played[0];
  const int time = TimeOf(played[0]);
  EXPECT_GT(time, 500);

  // The statistics and the best time.
  CKeyValues* store = ReadStore("voidglide.dat");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("level/101/tries"), 1);
  EXPECT_EQ(store->GetInt("level/101/succeeded"), 1);
  EXPECT_EQ(store->GetInt("level/101/failed"), 0);
  EXPECT_EQ(store->GetInt("level/101/best_time"), time);
  EXPECT_EQ(store->GetInt("level/101/total_time"), time);
  EXPECT_EQ(store->GetInt("level/101/updated"), 1);
  EXPECT_EQ(store->GetInt("level/101/sync"), 1);
  EXPECT_GT(store->GetInt("level/101/best_distance"), 10);
  CKeyValues::Destroy(store);

  // The achievements the run earned, kept by the local service.
  CKeyValues* achievements = ReadStore("achievements.dat");
  ASSERT_NE(achievements, nullptr);
  EXPECT_GT(achievements->GetInt("unlocked/first_step"), 0);
  CKeyValues::Destroy(achievements);

  // The best run is a blob the tool accepts, with the run's duration.
  const std::string replays = (folder / "user" / "documents" / "replays.dat").string();
  const std::string dump = (folder / "dump.txt").string();
  const std::string command = std::string("'") + VGTOOL_PATH + "' replay-dump '" + replays + ":0101' > '" + dump + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string header = ReadWhole(dump).substr(0, ReadWhole(dump).find('\n'));
  EXPECT_NE(header.find("duration " + std::to_string(time)), std::string::npos) << header;

  // Watched again, it ends at the same time; nothing new is counted as a success.
  std::vector<uint8_t> blob;
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, replays.c_str(), "0101", blob, 1 << 20));
  std::ofstream(folder / "best.blob", std::ios::binary).write(reinterpret_cast<const char*>(blob.data()), blob.size());
  result = Play("--level 101 --replay '" + (folder / "best.blob").string() + "'");
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::vector<std::string> watched = RunLines(Log());
  ASSERT_EQ(watched.size(), 1u) << Log();
  EXPECT_EQ(TimeOf(watched[0]), time) << watched[0];
  store = ReadStore("voidglide.dat");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("level/101/succeeded"), 1);
  CKeyValues::Destroy(store);
  achievements = ReadStore("achievements.dat");
  ASSERT_NE(achievements, nullptr);
  EXPECT_GT(achievements->GetInt("unlocked/replay"), 0);
  CKeyValues::Destroy(achievements);
}

TEST_F(LevelPlayRunTest, AFailedRunEndsWithExitCodeThreeAndLeavesADeathRecord) {
  const ProgramRunFolder::Result result = Play("--level 101 --input '" + std::string(VG_PLAY_DATA_PATH) + "/fail.txt'");
  ASSERT_EQ(result.exitCode, 3) << result.errors;
  const std::vector<std::string> played = RunLines(Log());
  ASSERT_EQ(played.size(), 1u) << Log();
  EXPECT_EQ(played[0].rfind("Run: level 101 failed time ", 0), 0u) << played[0];
  CKeyValues* store = ReadStore("voidglide.dat");
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("level/101/failed"), 1);
  EXPECT_EQ(store->GetInt("level/101/best_time"), 0);
  CKeyValues::Destroy(store);
  std::vector<uint8_t> deaths;
  const std::string archive = (folder / "user" / "documents" / "deaths.dat").string();
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, archive.c_str(), "0101", deaths, 1 << 20));
  EXPECT_EQ(deaths.size(), 12u);
  EXPECT_FALSE(fs::exists(folder / "user" / "documents" / "replays.dat"));
}

TEST_F(LevelPlayRunTest, APointerRunInAWindowUnderTheDisplaySucceeds) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const ProgramRunFolder::Result result =
      Play("--windowed --res 1024 768 --level 101 --input '" + std::string(VG_PLAY_DATA_PATH) + "/succeed-pointer.txt'",
           false);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::vector<std::string> played = RunLines(Log());
  ASSERT_EQ(played.size(), 1u) << Log();
  EXPECT_EQ(played[0].rfind("Run: level 101 succeeded", 0), 0u) << played[0];
}

TEST_F(LevelPlayRunTest, RefusedAutomatedRunsExitWithTwoWithoutARun) {
  const std::string script = (folder / "bad.txt").string();
  std::ofstream(script) << "# fine\n0 pointer down 1 2\n5 pointer sideways 1 2\n";
  // A level without anything to fly in.
  std::ofstream(folder / "data" / "templates" / "level_0102.dat")
      << "\"root\" = {\n\t\"className\" = \"CEntityScene\"\n}\n";
  const std::string succeed = std::string(VG_PLAY_DATA_PATH) + "/succeed.txt";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"--level 101 --input '" + script + "'", "bad.txt:3: 'pointer' action must be down, move or up"},
      {"--level 101 --input '" + (folder / "missing.txt").string() + "'", "missing.txt: cannot be read"},
      {"--level 909 --input '" + succeed + "'", "level 909 does not exist"},
      {"--level 102 --input '" + succeed + "'", "level 102 cannot be played"},
      {"--level 101 --replay '" + script + "'", "the replay is no valid recording"},
      {"--input '" + script + "'", "--input needs --level"},
  };
  for (const auto& entry : cases) {
    const ProgramRunFolder::Result result = Play(entry.arguments);
    EXPECT_EQ(result.exitCode, 2) << entry.arguments << "\n" << result.errors;
    EXPECT_NE(result.errors.find(entry.message), std::string::npos) << entry.arguments << "\n" << result.errors;
    EXPECT_EQ(RunLines(Log()).size(), 0u);
  }
}
