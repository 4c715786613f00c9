// The first screens of the real program with the built data folder: the first
// start plays the intro and remembers it, a later start goes to the title page.
// Each run is a private folder holding the program and a copy of the data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "tests/platform/ProgramRunFolder.h"
#include "tests/platform/ScreenPicture.h"

namespace fs = std::filesystem;

namespace {

size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class StartSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive); }

  // Runs the program with the user folder of the test; returns its exit code.
  int Run(const std::string& arguments) {
    // These runs draw, so the software renderer compiles code at run time and
    // registers its unwind tables; the sanitizer's slow unwinder then deadlocks
    // inside the system's unwinder, and the fast one cannot name the leaks of the
    // renderer's unloaded modules. Leaks are checked by the in-process tests and
    // the short program runs; memory errors are still caught here.
    return run.Run(arguments, "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'").exitCode;
  }
  std::string Log() const { return ReadWhole(folder / "log.txt"); }
  std::string Errors() const { return ReadWhole(folder / "errors.txt"); }

  // The lines of a clean start: every template, resource and state was found.
  static void ExpectNothingMissing(const std::string& log) {
    for (const char* fault :
         {"not uploaded", "Can't", "resource manager", "no state", "fade visual", "did not stop", "[ERR]"}) {
      EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    }
  }

  // Every once-a-second counter line: the frames took one draw per run of
  // distinct state (layers and vertex order never split a draw).
  static void ExpectOneDrawPerStateRun(const std::string& log) {
    size_t lines = 0;
    for (size_t at = log.find("RenderStats: "); at != std::string::npos; at = log.find("RenderStats: ", at + 1)) {
      const std::string line = log.substr(at, log.find('\n', at) - at);
      unsigned frames = 0, commands = 0, merged = 0, draws = 0, runs = 0;
      ASSERT_EQ(sscanf(line.c_str(),
                       "RenderStats: %u frames, per frame: %u commands, %u after merge, %u draw calls, %u state runs",
                       &frames, &commands, &merged, &draws, &runs),
                5)
          << line;
      EXPECT_EQ(draws, runs) << line;
      ++lines;
    }
    EXPECT_GT(lines, 0u) << "no counter lines";
  }

  int StoredIntro() {
    FileSystem fileSystem;
    std::vector<uint8_t> bytes;
    const std::string path = (folder / "user" / "documents" / "voidglide.dat").string();
    if (!fileSystem.ReadFromArchive(FolderNone, path.c_str(), "voidglide.dat", bytes, 1 << 20)) return -1;
    CKeyValues* tree = CKeyValues::ParseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const int intro = tree ? tree->GetInt("config/intro") : -1;
    CKeyValues::Destroy(tree);
    return intro;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

// The band of the title: the upper part of the screen, across its middle.
constexpr float kTitleLeft = 0.15f, kTitleTop = 0.15f, kTitleRight = 0.85f, kTitleBottom = 0.45f;

}  // namespace

TEST_F(StartSequenceTest, FirstStartPlaysTheIntroThenLaterStartsOpenTheTitlePage) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  // First start: from black into the intro, which is still forming the title.
  ASSERT_EQ(Run("--windowed --res 1136 640 --frames 240 --fixed-dt 0.0166 --logs --stats --screenshot intro.png"), 0)
      << Errors();
  std::string log = Log();
  ExpectNothingMissing(log);
  ExpectOneDrawPerStateRun(log);
  EXPECT_EQ(CountOf(log, "OnTransitionFadeInFinished()\n"), 1u) << log;
  EXPECT_EQ(StoredIntro(), 1);
  ScreenPicture intro;
  ASSERT_TRUE(intro.Load(folder / "intro.png"));
  EXPECT_EQ(intro.image.width, 1136);
  double mean = 0.0, bright = 0.0;
  intro.Measure(0.0f, 0.0f, 1.0f, 1.0f, mean, bright);
  EXPECT_GT(mean, 8.0) << "the intro is black";
  intro.Measure(kTitleLeft, kTitleTop, kTitleRight, kTitleBottom, mean, bright);
  EXPECT_GT(bright, 0.002) << "no title forming";

  // Second start: straight from black to the title page, loaded on the worker;
  // pictured as the fade-in ends, before the camera glides on to world 1.
  ASSERT_EQ(Run("--windowed --res 1136 640 --frames 70 --fixed-dt 0.0166 --logs --screenshot title.png"), 0)
      << Errors();
  log = Log();
  ExpectNothingMissing(log);
  const size_t loading = log.find("Background loading started...\n");
  ASSERT_NE(loading, std::string::npos) << log;
  EXPECT_NE(log.find("OnTransitionFadeInFinished()\n", loading), std::string::npos) << log;
  EXPECT_EQ(CountOf(log, "OnTransitionFadeInFinished()\n"), 1u) << log;
  EXPECT_EQ(StoredIntro(), 1);
  ScreenPicture title;
  ASSERT_TRUE(title.Load(folder / "title.png"));
  title.Measure(0.0f, 0.0f, 1.0f, 1.0f, mean, bright);
  EXPECT_GT(mean, 8.0) << "the title page is black";
  // The whole title is lit, left and right, brighter than the space around it.
  double leftMean = 0.0, leftBright = 0.0, rightMean = 0.0, rightBright = 0.0, edgeMean = 0.0, edgeBright = 0.0;
  title.Measure(kTitleLeft, kTitleTop, 0.5f, kTitleBottom, leftMean, leftBright);
  title.Measure(0.5f, kTitleTop, kTitleRight, kTitleBottom, rightMean, rightBright);
  title.Measure(0.0f, 0.9f, 1.0f, 1.0f, edgeMean, edgeBright);
  EXPECT_GT(leftBright, 0.02);
  EXPECT_GT(rightBright, 0.02);
  EXPECT_GT(leftMean, edgeMean);
  EXPECT_GT(rightMean, edgeMean);
}

TEST_F(StartSequenceTest, FullScreenStartCoversTheWholeScreen) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  // A bare X server has no window manager to resize the window for full screen:
  // the game must fill the 1920 x 1080 screen itself, not a window-sized corner.
  ASSERT_EQ(Run("--windowed --res 640 480 --frames 1"), 0) << Errors();
  ASSERT_EQ(Run("--frames 120 --fixed-dt 0.0166 --screenshot full.png"), 0) << Errors();
  ScreenPicture screen;
  ASSERT_TRUE(screen.Load(folder / "full.png"));
  EXPECT_EQ(screen.image.width, 1920);
  const float edges[4][4] = {
      {0.0f, 0.0f, 0.03f, 1.0f}, {0.97f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.03f}, {0.0f, 0.97f, 1.0f, 1.0f}};
  double mean = 0.0, bright = 0.0;
  for (const auto& edge : edges) {
    screen.Measure(edge[0], edge[1], edge[2], edge[3], mean, bright);
    EXPECT_GT(mean, 4.0) << "an empty border at " << edge[0] << ", " << edge[1];
    EXPECT_LT(mean, 200.0) << "an undrawn (white) band at " << edge[0] << ", " << edge[1];
  }
}

TEST_F(StartSequenceTest, TitlePageFillsANarrowerWindow) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  // A player who has seen the intro, in a 4:3 window: the widest visible area.
  ASSERT_EQ(Run("--windowed --res 640 480 --frames 1"), 0) << Errors();
  ASSERT_EQ(StoredIntro(), 1);
  // The counters of ten seconds on the menu; the title page pictured as the
  // fade-in ends, before the camera glides on to world 1.
  std::ofstream(folder / "title.txt") << "70 shot title.png\n599 key space up\n";
  ASSERT_EQ(Run("--windowed --res 1024 768 --frames 600 --fixed-dt 0.0166 --logs --stats --input title.txt"), 0)
      << Errors();
  ExpectNothingMissing(Log());
  ExpectOneDrawPerStateRun(Log());
  ScreenPicture title;
  ASSERT_TRUE(title.Load(folder / "title.png"));
  EXPECT_EQ(title.image.width, 1024);
  double mean = 0.0, bright = 0.0;
  title.Measure(kTitleLeft, kTitleTop, kTitleRight, kTitleBottom, mean, bright);
  EXPECT_GT(bright, 0.02);
  // The backdrop reaches every edge of the window.
  const float edges[4][4] = {
      {0.0f, 0.0f, 0.03f, 1.0f}, {0.97f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 0.03f}, {0.0f, 0.97f, 1.0f, 1.0f}};
  for (const auto& edge : edges) {
    title.Measure(edge[0], edge[1], edge[2], edge[3], mean, bright);
    EXPECT_GT(mean, 4.0) << "an empty border at " << edge[0] << ", " << edge[1];
  }
}
