// The real program against the local game server on a loopback port: one
// player registers, plays a level and uploads the best run; a second player,
// in another user folder, finds that time on the level's global board and
// watches the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/platform/ProgramRunFolder.h"
#include "tests/server/ServerTestSupport.h"

namespace fs = std::filesystem;

namespace {

const char* kTiming = " --fixed-dt 0.0166667 --logs";

// In a window when there is a display (run-tests provides Xvfb), else headless.
std::string Display() { return HasDisplay() ? " --windowed --res 640 480" : " --headless"; }

// The game's test levels, for the program and for the server's checks alike.
void CopyPlayLevels(const fs::path& dataFolder) {
  fs::create_directories(dataFolder / "templates");
  fs::copy(fs::path(VG_PLAY_DATA_PATH) / "templates", dataFolder / "templates",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

int RunTime(const std::string& log, const char* outcome) {
  std::smatch found;
  const std::regex line(std::string("Run: level 101 ") + outcome + " time ([0-9]+) ms");
  return std::regex_search(log, found, line) ? std::stoi(found[1]) : -1;
}

}  // namespace

TEST(OnlineRunTest, ABestRunUploadedByOnePlayerIsOnTheBoardAndWatchedByAnother) {
  ServerTestFolder serverFolder;
  CopyPlayLevels(serverFolder.DataDir());
  RunningServer server(serverFolder);
  ProgramRunFolder run;
  CopyPlayLevels(run.Path() / "data");
  const std::string online = " --server http://127.0.0.1:" + std::to_string(server.port);
  const std::string sanitizer = "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'";

  ProgramRunFolder::Result result = run.Run(
      Display() + kTiming + online + " --level 101 --input '" + std::string(VG_PLAY_DATA_PATH) + "/succeed.txt'",
      sanitizer);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  const std::string firstLog = ReadWhole(run.Path() / "log.txt");
  const int time = RunTime(firstLog, "succeeded");
  ASSERT_GT(time, 0) << firstLog;
  const std::vector<BoardEntry> board = server.store->GlobalBoard(101, 10);
  ASSERT_EQ(board.size(), 1u) << firstLog;
  EXPECT_EQ(board[0].time, time);

  const std::string second = " --user-dir '" + (run.Path() / "second").string() + "'";
  result = run.Run(Display() + kTiming + online + second + " --level 101 --watch-best", sanitizer);
  ASSERT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_NE(result.output.find("board: level 101 place 1 'Anonymous' " + std::to_string(time) + " ms"),
            std::string::npos)
      << result.output;
  const std::string secondLog = ReadWhole(run.Path() / "log.txt");
  EXPECT_EQ(RunTime(secondLog, "succeeded"), time) << secondLog;
  EXPECT_TRUE(fs::exists(run.Path() / "second" / "cache" / "replays.cache"));
}
