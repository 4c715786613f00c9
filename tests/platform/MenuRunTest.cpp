// The menus driven by scripted input in the real program: from the title page
// to world 1, its level list, level 101 and back, once by the keyboard alone,
// once by the pad alone and once with the mouse, pictured at every screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/ProgramRunFolder.h"
#include "tests/platform/ScreenPicture.h"

namespace fs = std::filesystem;

namespace {

// Frames of a start on the title page: the fade-in ends near frame 65, the
// camera reaches world 1 near frame 130.
const char* const kPictures[] = {"title", "world1", "levels", "level101", "back_levels", "back_menu"};

const struct {
  const char* device;
  const char* script;
} kRuns[] = {
    {"keyboard", R"(60 shot title.png
200 shot world1.png
210 key enter down
211 key enter up
260 shot levels.png
270 key enter down
271 key enter up
450 shot level101.png
460 key backspace down
461 key backspace up
640 shot back_levels.png
650 key escape down
651 key escape up
700 shot back_menu.png
)"},
    {"pad", R"(0 pad connect
60 shot title.png
200 shot world1.png
210 pad button a down
212 pad button a up
260 shot levels.png
270 pad button a down
272 pad button a up
450 shot level101.png
460 pad button back down
462 pad button back up
640 shot back_levels.png
650 pad button b down
652 pad button b up
700 shot back_menu.png
)"},
    // The mouse taps world 1's play button, the first level and the list's
    // play button, and the list's back button at the end; the key leaves the
    // level here (the pointer's way out, pause and then menu, is clicked in
    // the screens session).
    {"mouse", R"(60 shot title.png
200 shot world1.png
210 pointer down 568 556
214 pointer up 568 556
260 shot levels.png
262 pointer down 318 180
264 pointer up 318 180
268 pointer down 318 565
272 pointer up 318 565
450 shot level101.png
460 key backspace down
461 key backspace up
640 shot back_levels.png
650 pointer down 818 565
654 pointer up 818 565
700 shot back_menu.png
)"},
};

class MenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive); }

  int Run(const std::string& arguments) {
    // Drawing runs: leaks are left to the in-process tests (see the start sequence runs).
    return run.Run(arguments, "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'").exitCode;
  }
  std::string Log() const { return ReadWhole(folder / "log.txt"); }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

TEST_F(MenuRunTest, EachDeviceAloneGoesFromTheTitleToLevel101AndBack) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  // A player who has seen the intro starts on the title page.
  ASSERT_EQ(Run("--headless --frames 1"), 0);
  for (const auto& entry : kRuns) {
    SCOPED_TRACE(entry.device);
    std::ofstream(folder / "menu.txt") << entry.script;
    for (const char* picture : kPictures) fs::remove(folder / (std::string(picture) + ".png"));
    ASSERT_EQ(Run("--windowed --res 1136 640 --fixed-dt 0.0166 --logs --input menu.txt"), 0)
        << ReadWhole(folder / "errors.txt");
    const std::string log = Log();
    EXPECT_NE(log.find("Level 'level_0101' SHA1"), std::string::npos) << "level 101 never started\n" << log;
    EXPECT_NE(log.find("Input script played to its end"), std::string::npos) << log;
    std::vector<ScreenPicture> pictures(std::size(kPictures));
    for (size_t i = 0; i < std::size(kPictures); ++i) {
      ASSERT_TRUE(pictures[i].Load(folder / (std::string(kPictures[i]) + ".png"))) << kPictures[i];
      double mean = 0.0, bright = 0.0;
      pictures[i].Measure(0.0f, 0.0f, 1.0f, 1.0f, mean, bright);
      EXPECT_GT(mean, 8.0) << kPictures[i] << " is black";
    }
    // The popup frame's bright rim runs down the left of the level list, and
    // it is there again when the level is left; the menu alone has none there.
    double mean = 0.0, bright[3] = {};
    pictures[2].Measure(0.09f, 0.3f, 0.11f, 0.7f, mean, bright[0]);
    pictures[4].Measure(0.09f, 0.3f, 0.11f, 0.7f, mean, bright[1]);
    pictures[5].Measure(0.09f, 0.3f, 0.11f, 0.7f, mean, bright[2]);
    EXPECT_GT(bright[0], 0.2) << "no level list";
    EXPECT_GT(bright[1], 0.2) << "not back on the level list";
    EXPECT_LT(bright[2], 0.05) << "the level list did not close";
    // The level's HUD shows its run time at the top centre, which no menu has.
    pictures[3].Measure(0.44f, 0.02f, 0.56f, 0.1f, mean, bright[0]);
    EXPECT_GT(bright[0], 0.01) << "no level on the screen";
  }
}

}  // namespace
