/*
 * Checks how two option parsers and the list of window sizes treat normal and odd input.
 * ParseCommandLine takes one string and changes a GameOptions in place, so its tests look at which
 * fields moved from their starting values. ParseProgramOptions takes the argument array and
 * returns a ProgramOptions whose error is empty on success and holds a message on refusal.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include "app/ProgramOptions.h"
#include "engine/platform/ResolutionSearch.h"

namespace {

// One command line and the option values expected after it. dataFolders is just the number of
// extra folders: "--data extra --data" gives 1, because the second "--data" has no value to add.
struct CommandLineCase {
  const char* commandLine;
  int width;
  int height;
  bool fullscreen;
  int vsync;
  bool logs;
  bool clean;
  size_t dataFolders;
};

// Starting values as the configuration gives them: 0x0, full screen.
const CommandLineCase kCases[] = {
    {"", 0, 0, true, 1, false, false, 0},
    {"--res 1024 768 --windowed", 1024, 768, false, 1, false, false, 0},
    {"--res 1024", 0, 0, true, 1, false, false, 0},
    {"--res 1024 --windowed", 1024, 0, true, 1, false, false, 0},  // "--windowed" is the height
    {"--windowed --fullscreen", 0, 0, true, 1, false, false, 0},
    {"--vsync 0 --logs", 0, 0, true, 0, true, false, 0},
    {"--vsync", 0, 0, true, 1, false, false, 0},
    {"--vsync --logs", 0, 0, true, 0, false, false, 0},  // "--logs" is consumed as the number
    {"\t--clean\t --data extra --data", 0, 0, true, 1, false, true, 1},
    {"--data more --logs", 0, 0, true, 1, true, false, 1},
    {"--Windowed --LOGS windowed", 0, 0, true, 1, false, false, 0},
    {"--logs --res 800 600 --windowed --vsync 2", 800, 600, false, 2, true, false, 0},
};

}  // namespace

TEST(CommandLineTest, TableOfCommandLines) {
  for (const CommandLineCase& c : kCases) {
    // A fresh object for each row keeps one row's options out of the next. Names are matched with
    // their case, so "--Windowed --LOGS windowed" changes nothing.
    GameOptions options;
    ParseCommandLine(c.commandLine, options);
    SCOPED_TRACE(c.commandLine);
    EXPECT_EQ(options.width, c.width);
    EXPECT_EQ(options.height, c.height);
    EXPECT_EQ(options.fullscreen, c.fullscreen);
    EXPECT_EQ(options.vsync, c.vsync);
    EXPECT_EQ(options.logs, c.logs);
    EXPECT_EQ(options.clean, c.clean);
    EXPECT_EQ(options.extraDataFolders.size(), c.dataFolders);
  }
}

TEST(CommandLineTest, ParsingEndsAtAnOptionMissingItsValue) {
  GameOptions options;
  options.width = 1280;
  options.height = 720;
  // The option before the incomplete one still counts, while "--res" with a single number must
  // leave both sizes alone, not just the height. Starting from 1280x720 tells untouched values
  // from ones reset to zero.
  ParseCommandLine("--windowed --res 1024", options);
  EXPECT_FALSE(options.fullscreen);
  EXPECT_EQ(options.width, 1280);
  EXPECT_EQ(options.height, 720);
}

TEST(CommandLineTest, CandidateListStartsWithTheConfiguredSize) {
  const std::vector<WindowSize> withSize = BuildCandidateSizes(1024, 768);
  // The 19 entries are the configured size and the 18 of the plain list. ASSERT ends the test on a
  // wrong length, before an index could run past the end.
  ASSERT_EQ(withSize.size(), 19u);
  EXPECT_EQ(withSize.front(), (WindowSize{1024, 768}));
  EXPECT_EQ(withSize[1], (WindowSize{3840, 2160}));
  EXPECT_EQ(withSize.back(), (WindowSize{0, 0}));

  // One side of zero or less is enough to drop the configured size.
  for (const WindowSize none : {WindowSize{0, 0}, WindowSize{1024, 0}, WindowSize{0, 768}, WindowSize{-5, 600}}) {
    const std::vector<WindowSize> sizes = BuildCandidateSizes(none.width, none.height);
    ASSERT_EQ(sizes.size(), 18u);
    EXPECT_EQ(sizes.front(), (WindowSize{3840, 2160}));
    EXPECT_EQ(sizes[16], (WindowSize{640, 480}));
  }
}

TEST(ProgramOptionsTest, OwnOptionsAndRefusals) {
  const char* good[] = {"voidglide",  "--user-dir", "/tmp/u",       "--frames", "3",
                        "--fixed-dt", "0.02",       "--screenshot", "a.png",    "--windowed"};
  const ProgramOptions options = ParseProgramOptions(10, good);
  EXPECT_TRUE(options.error.empty()) << options.error;
  // The closing slash is added only in userDir; gameCommandLine below has the folder as typed.
  EXPECT_EQ(options.userDir, "/tmp/u/");
  EXPECT_EQ(options.frames, 3u);
  EXPECT_FLOAT_EQ(options.fixedDt, 0.02f);
  EXPECT_EQ(options.screenshotPath, "a.png");
  // All arguments but the program name are joined with spaces, the program's own options included.
  EXPECT_EQ(options.gameCommandLine, "--user-dir /tmp/u --frames 3 --fixed-dt 0.02 --screenshot a.png --windowed");

  const std::vector<std::vector<const char*>> bad = {
      {"voidglide", "--frames"},        {"voidglide", "--frames", "-1"},    {"voidglide", "--frames", "3x"},
      {"voidglide", "--fixed-dt", "0"}, {"voidglide", "--fixed-dt", "nan"}, {"voidglide", "--user-dir"},
  };
  // Covers missing values, a negative count, a trailing letter, a zero step and NaN. Only the
  // presence of an error is checked, not its text.
  for (const auto& arguments : bad) {
    const ProgramOptions refused = ParseProgramOptions(static_cast<int>(arguments.size()), arguments.data());
    EXPECT_FALSE(refused.error.empty()) << arguments.back();
  }
}

TEST(ProgramOptionsTest, AutomationOptionsAndTheirRefusals) {
  const char* play[] = {"voidglide", "--level", "304", "--input", "run.txt", "--headless"};
  ProgramOptions options = ParseProgramOptions(6, play);
  EXPECT_TRUE(options.error.empty()) << options.error;
  EXPECT_EQ(options.level, 304);
  EXPECT_EQ(options.inputPath, "run.txt");
  EXPECT_TRUE(options.replayPath.empty());
  // Here "--replay" comes before "--level", so a missing level can't be judged until the later
  // arguments are read.
  const char* watch[] = {"voidglide", "--replay", "best.blob", "--level", "101"};
  options = ParseProgramOptions(5, watch);
  EXPECT_TRUE(options.error.empty()) << options.error;
  EXPECT_EQ(options.replayPath, "best.blob");

  const struct {
    std::vector<const char*> arguments;
    const char* message;
  } refused[] = {
      {{"voidglide", "--level"}, "--level needs N"},
      {{"voidglide", "--level", "0"}, "--level: not a level number: 0"},
      {{"voidglide", "--level", "10000"}, "--level: not a level number: 10000"},
      {{"voidglide", "--level", "1.1"}, "--level: not a level number: 1.1"},
      {{"voidglide", "--replay", "best.blob"}, "--replay needs --level"},
      {{"voidglide", "--level", "101", "--input", "a", "--replay", "b"}, "--input and --replay cannot be combined"},
  };
  // The messages are compared in full. 0 and 10000 fall outside the accepted levels, and "1.1" is
  // refused, not cut to 1.
  for (const auto& entry : refused) {
    options = ParseProgramOptions(static_cast<int>(entry.arguments.size()), entry.arguments.data());
    EXPECT_EQ(options.error, entry.message);
  }
}
