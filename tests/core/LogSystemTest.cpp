/*
 * Runs fresh LogSystem objects and checks where each line ends up: in a sink the test supplies, in
 * a log file or on standard error. CapturingSink appends what it is given to a vector owned by the
 * test, which then checks routing, length and sink slots. The file tests keep the log in an inner
 * block, because its closing lines are written on destruction, and read the file back only after
 * that. The last three tests cover lines logged before an output was opened or widened, which are
 * held for replay until StopHoldingLines.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/LogSinkFile.h"
#include "core/LogSystem.h"

namespace {

struct Captured {
  uint32_t mask;
  uint32_t level;
  std::string text;
};

// Holds only a pointer to the vector, so declare the vector before the LogSystem: locals die in
// reverse order, and the log still writes while it shuts down. The text is copied into a
// std::string, so a captured line does not depend on the log's own buffer.
class CapturingSink : public LogSink {
 public:
  CapturingSink(uint32_t mask, uint32_t maxLevel, std::vector<Captured>* out) : LogSink(mask, maxLevel), out(out) {}
  void Write(uint32_t mask, uint32_t level, float, const char* text) override { out->push_back({mask, level, text}); }
  std::vector<Captured>* out;
};

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string, so the checks that expect text fail.
std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string TempPath(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

TEST(LogSystemTest, RoutesByCategoryMaskAndLevel) {
  struct Case {
    uint32_t sinkMask, sinkMaxLevel, messageMask, messageLevel;
    bool delivered;
  };
  // One shared mask bit is enough for delivery, and the maximum level is inclusive: with a maximum
  // of 6, level 6 arrives and level 7 does not.
  const Case cases[] = {
      {0xFFFFFFFFu, 0xFFFFFFFFu, kLogResource, 3, true},
      {0xFFFFFFFFu, 2, kLogResource, 3, false},
      {0xFFFFFFFFu, 6, kLogCore, 6, true},
      {0xFFFFFFFFu, 6, kLogCore, 7, false},
      {kLogRender, 0xFFFFFFFFu, kLogGame, 0, false},
      {kLogRender, 0xFFFFFFFFu, kLogRender | kLogGame, 0, true},
  };
  for (const Case& c : cases) {
    std::vector<Captured> seen;  // outlives the log, whose shutdown line it receives
    LogSystem logs;
    logs.AddSink(new CapturingSink(c.sinkMask, c.sinkMaxLevel, &seen));
    logs.Log(c.messageMask, c.messageLevel, "message\n");
    // A count of exactly 1 also shows that the start-up line is not replayed to a sink added
    // later. It is taken before the log's destructor adds the shutdown line.
    EXPECT_EQ(seen.size(), c.delivered ? 1u : 0u) << "sink mask " << c.sinkMask << " level " << c.messageLevel;
  }
}

TEST(LogSystemTest, NamesLowestCategoryBitAndLevel) {
  // Names are padded to four characters so that the columns of a log line up.
  EXPECT_STREQ(LogSystem::CategoryName(kLogResource), "RES ");
  EXPECT_STREQ(LogSystem::CategoryName(kLogResource | kLogNet), "RES ");
  EXPECT_STREQ(LogSystem::CategoryName(kLogEditor), "ED  ");
  EXPECT_STREQ(LogSystem::LevelName(3), "ERR");
  EXPECT_STREQ(LogSystem::LevelName(5), "INF");
  EXPECT_STREQ(LogSystem::LevelName(6), "DBG");
  EXPECT_STREQ(LogSystem::LevelName(7), "DBG");
}

TEST(LogSystemTest, FileSinkWritesFormattedLinesVerbatim) {
  const std::string path = TempPath("vg_log_test.txt");
  {
    LogSystem logs;
    logs.EnableFileLog(0xFFFFFFFFu, path.c_str());
    logs.EnableFileLog(0xFFFFFFFFu, path.c_str());  // ignored: one file sink per log
    // The debugger sink, present from the start, and one file sink.
    EXPECT_EQ(logs.SinkCount(), 2u);
    // The percent sign sits in an argument, so it survives only if the formatted text is never
    // used as a format again.
    logs.Log(kLogResource, 3, "Can't load '%s'\n", "100%_sure.png");
    logs.Log(kLogGame, 2, "joined ");
    logs.Log(kLogGame, 2, "%s\n", "line");
  }
  const std::string text = ReadWhole(path);
  std::remove(path.c_str());
  EXPECT_EQ(text.rfind("Log opened: ", 0), 0u) << text;
  EXPECT_NE(text.find("][RES ][ERR]: Can't load '100%_sure.png'\n"), std::string::npos) << text;
  // The prefix belongs to each call, not to each line: the second call puts its own "[" right
  // after "joined ".
  EXPECT_NE(text.find("[GAME][INF]: joined ["), std::string::npos) << text;
  EXPECT_NE(text.find("LogSystem: Shutdown...\n"), std::string::npos);
  EXPECT_NE(text.find("Log closed: "), std::string::npos);
}

TEST(LogSystemTest, LineFormatHasMemorySecondsCategoryAndLevel) {
  const std::string path = TempPath("vg_log_format.txt");
  {
    LogSystem logs;
    logs.EnableFileLog(0xFFFFFFFFu, path.c_str());
    logs.Log(kLogPlatform, 1, "x\n");
  }
  const std::string text = ReadWhole(path);
  std::remove(path.c_str());
  // After the "Log opened" stamp and the held "LogSystem: Init..." line.
  const size_t start = text.rfind('\n', text.find("[PLAT]")) + 1;
  long kilobytes = -1;
  float seconds = -1;
  // %4c and %3c store no terminator, so the zeroed extra byte in each array is what ends the
  // string for EXPECT_STREQ.
  char category[5] = {}, level[4] = {}, message[8] = {};
  ASSERT_EQ(sscanf(text.c_str() + start, "[%ld KB][%f][%4c][%3c]: %7s", &kilobytes, &seconds, category, level, message),
            5);
  EXPECT_GT(kilobytes, 0);
  EXPECT_GE(seconds, 0.0f);
  EXPECT_STREQ(category, "PLAT");
  EXPECT_STREQ(level, "WRN");
  EXPECT_STREQ(message, "x");
  EXPECT_EQ(text.substr(start, 1), "[");
}

TEST(LogSystemTest, LongMessageIsCutAndSinkLimitHolds) {
  std::vector<Captured> seen;
  LogSystem logs;
  logs.AddSink(new CapturingSink(0xFFFFFFFFu, 0xFFFFFFFFu, &seen));
  const std::string longText(20000, 'a');
  logs.Log(kLogCore, 2, "%s", longText.c_str());
  // An overlong message is cut, neither dropped nor split into several writes.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text.size(), 16383u);

  // Starts at SinkCount() because the debugger sink and the first capturing sink already take
  // slots; the loop fills the rest, so the next AddSink must fail.
  for (uint32_t i = logs.SinkCount(); i < LogSystem::kMaxSinks; ++i)
    EXPECT_TRUE(logs.AddSink(new CapturingSink(0, 0, &seen)));
  EXPECT_FALSE(logs.AddSink(new CapturingSink(0, 0, &seen)));
  EXPECT_EQ(logs.SinkCount(), LogSystem::kMaxSinks);
}

TEST(LogSystemTest, RemoveSinkShiftsTheRest) {
  std::vector<Captured> seen;
  LogSystem logs;
  auto* first = new CapturingSink(0, 0, &seen);
  auto* second = new CapturingSink(0, 0, &seen);
  logs.AddSink(first);
  logs.AddSink(second);
  logs.RemoveSink(first);
  EXPECT_EQ(logs.SinkCount(), 2u);
  EXPECT_EQ(logs.Sink(0), logs.DebuggerSink());
  EXPECT_EQ(logs.Sink(1), second);
  logs.RemoveSink(first);  // unknown now: nothing happens
  EXPECT_EQ(logs.SinkCount(), 2u);
  // RemoveSink does not delete the sink, so the caller has to; second is still registered and
  // stays with the log.
  delete first;
}

}  // namespace

TEST(LogSystemTest, FileBeginsWithTheLinesLoggedBeforeItOpened) {
  const std::string path = TempPath("vg_log_held.txt");
  {
    LogSystem logs;
    logs.Log(kLogGame, kLogVerbose, "early detail\n");
    logs.Log(kLogGame, kLogDebug, "early debug\n");
    // The first argument is the highest level the file takes: the held verbose line passes, the
    // held debug line does not.
    logs.EnableFileLog(kLogVerbose, path.c_str());
    logs.Log(kLogGame, kLogInfo, "late\n");
  }
  const std::string text = ReadWhole(path);
  std::remove(path.c_str());
  const size_t init = text.find("LogSystem: Init...\n"), early = text.find("early detail\n"),
               late = text.find("late\n");
  ASSERT_NE(init, std::string::npos) << text;
  EXPECT_LT(init, early);
  EXPECT_LT(early, late);
  EXPECT_EQ(text.find("early debug"), std::string::npos) << "held lines obey the file's level";
}

TEST(LogSystemTest, HeldLinesAreGoneOnceHoldingStops) {
  const std::string path = TempPath("vg_log_unheld.txt");
  {
    LogSystem logs;
    logs.Log(kLogGame, kLogInfo, "before\n");
    logs.StopHoldingLines();
    logs.Log(kLogGame, kLogInfo, "between\n");
    logs.EnableFileLog(0xFFFFFFFFu, path.c_str());
  }
  const std::string text = ReadWhole(path);
  std::remove(path.c_str());
  EXPECT_EQ(text.find("before"), std::string::npos) << text;
  EXPECT_EQ(text.find("between"), std::string::npos) << text;
  // Proves that the file was opened and written, so the two missing lines were really discarded.
  EXPECT_NE(text.find("LogSystem: Shutdown...\n"), std::string::npos) << text;
}

TEST(LogSystemTest, StandardErrorShowsWarningsAndErrorsUnlessEverythingIsAsked) {
  LogSystem logs;
  // Capturing begins after the log is constructed, so its start-up line can only show up in the
  // second capture, as part of the replay.
  testing::internal::CaptureStderr();
  for (uint32_t level = kLogError; level <= kLogDebug; ++level) logs.Log(kLogGame, level, "level %u\n", level);
  std::string shown = testing::internal::GetCapturedStderr();
  for (uint32_t level = kLogError; level <= kLogDebug; ++level) {
    const bool expected =
        level == kLogError || level == kLogWarning || level == kLogDetailError || level == kLogDetailWarning;
    EXPECT_EQ(shown.find("level " + std::to_string(level) + "\n") != std::string::npos, expected) << level;
  }
  // Asking for everything first shows what was skipped (the start-up included), then every new line.
  testing::internal::CaptureStderr();
  logs.ShowEverythingOnStandardError(true);
  logs.Log(kLogGame, kLogDebug, "after\n");
  shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("LogSystem: Init...\n"), std::string::npos) << shown;
  // Level 2 is neither a warning nor an error, so it was skipped at first and must be replayed
  // ahead of the new line.
  EXPECT_LT(shown.find("level 2\n"), shown.find("after\n")) << shown;
  EXPECT_EQ(shown.find("level 0\n"), std::string::npos) << "already shown once";
}
