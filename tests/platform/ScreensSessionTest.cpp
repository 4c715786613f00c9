// The smaller screens as the real program shows them under the X server: the
// options, credits, name entry and the worlds' information panels opened from
// the main menu by a scripted player, a level of world 1 paused, failed,
// completed and watched again, and the pause and failed screens' buttons
// clicked; each screen's picture is taken. A scripted click presses and
// releases in the same frame: the X server is shared with other runs, and a
// pointer motion it reports in between would move the press off its button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/filesystem/FileSystem.h"
#include "tests/platform/ProgramRunFolder.h"
#include "tests/platform/ScreenPicture.h"
#include "tests/support/LevelSources.h"

namespace fs = std::filesystem;

namespace {

class ScreensSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive); }

  // Plays level 101 for frames frames from the input (or watching the replay), then takes the picture.
  void Play(const std::string& input, int frames, const std::string& picture, bool replay = false) {
    const std::string arguments = "--windowed --res 1136 640 --level 101 --fixed-dt 0.0166667 --logs " +
                                  std::string(replay ? "--replay '" : "--input '") + input + "' --frames " +
                                  std::to_string(frames) + " --screenshot " + picture;
    // As in the other drawing runs: no leak check inside the software renderer's generated code.
    const auto result =
        run.Run(arguments, "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const std::string log = ReadWhole(folder / "log.txt");
    for (const char* fault : {"'menu_pause' not uploaded", "'menu_failed' not uploaded",
                              "'menu_succeeded' not uploaded", "'menu_replay' not uploaded", "Can't find template"})
      EXPECT_EQ(log.find(fault), std::string::npos) << fault;
  }
  // Plays a scripted session from the start in a 1136 x 640 window; the log it
  // wrote, empty when the run failed.
  std::string RunSession(const std::string& script, const std::string& sanitizer) {
    const auto result =
        run.Run("--windowed --res 1136 640 --fixed-dt 0.0166667 --logs --input '" + script + "'", sanitizer);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return result.exitCode == 0 ? ReadWhole(folder / "log.txt") : std::string();
  }
  std::string Script(const char* name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path) << text;
    return path.string();
  }
  // The popup's panel rim is the brightest thing in its band, its title is lit.
  void ExpectPopup(const char* picture, float titleTop, float titleBottom) {
    ScreenPicture shot;
    ASSERT_TRUE(shot.Load(folder / picture)) << picture;
    double mean = 0.0, bright = 0.0;
    shot.Measure(0.3f, titleTop, 0.7f, titleBottom, mean, bright);
    EXPECT_GT(bright, 0.02) << picture << ": no title";
    // The veil darkens the level around the centre of the panel.
    double centre = 0.0, centreBright = 0.0;
    shot.Measure(0.3f, 0.4f, 0.7f, 0.6f, centre, centreBright);
    EXPECT_LT(centreBright, 0.05) << picture;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

}  // namespace

TEST_F(ScreensSessionTest, PauseFailedCompletedAndReplayScreensShowOverTheLevel) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  // Escape a moment into the run: the pause screen.
  Play(Script("pause.input", "0 pad connect\n0 pad stick 1 1 0\n100 key escape down\n101 key escape up\n"), 260,
       "pause.png");
  EXPECT_NE(ReadWhole(folder / "log.txt").find("Screenshot written"), std::string::npos);
  ExpectPopup("pause.png", 0.22f, 0.30f);
  // Straight into the wall: the failed screen.
  Play(Script("fail.input", "0 pad connect\n0 pad stick 1 -1 -1\n"), 500, "failed.png");
  EXPECT_NE(ReadWhole(folder / "log.txt").find("Run: level 101 failed"), std::string::npos);
  ExpectPopup("failed.png", 0.22f, 0.30f);
  // The reference run: the completed screen with its statistics.
  Play(std::string(VG_CONTENT_DIR) + "/levels/level_0101.input", 900, "succeeded.png");
  EXPECT_NE(ReadWhole(folder / "log.txt").find("Run: level 101 succeeded"), std::string::npos);
  ExpectPopup("succeeded.png", 0.05f, 0.13f);
  // The best run it stored, watched again: the replay screen.
  std::vector<uint8_t> blob;
  FileSystem fileSystem;
  const std::string replays = (folder / "user" / "documents" / "replays.dat").string();
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderNone, replays.c_str(), "0101", blob, 1 << 20));
  std::ofstream(folder / "best.blob", std::ios::binary)
      .write(reinterpret_cast<const char*>(blob.data()), static_cast<std::streamsize>(blob.size()));
  Play((folder / "best.blob").string(), 900, "replay.png", true);
  ExpectPopup("replay.png", 0.22f, 0.30f);
}

TEST_F(ScreensSessionTest, OptionsCreditsAndNameOpenFromTheMainMenu) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const std::string sanitizer = "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'";
  // The intro was seen: the menu glides from the title page to world 1.
  ASSERT_EQ(run.Run("--headless --frames 1", sanitizer).exitCode, 0);
  // Back on the pad opens the options; the credits button (0, -182 of the
  // 1136 x 640 view) the credits; Escape closes each; the name at the top of
  // the menu opens the name entry. Then by the mouse alone: the options
  // button in the top right corner (-60, -60 from it) and the panel's close
  // button (0, -258); the name entry's cancel (160, -140), and its ok (-160, -140).
  const std::string script = Script("menus.input",
                                    "301 pad connect\n310 pad button back down\n314 pad button back up\n"
                                    "380 shot options.png\n400 pointer down 568 502\n400 pointer up 568 502\n"
                                    "470 shot credits.png\n480 key escape down\n481 key escape up\n"
                                    "540 key escape down\n541 key escape up\n600 pointer down 568 40\n"
                                    "600 pointer up 568 40\n680 shot name.png\n690 key escape down\n"
                                    "691 key escape up\n760 shot menu.png\n"
                                    "770 pointer down 1076 60\n770 pointer up 1076 60\n850 shot options_mouse.png\n"
                                    "860 pointer down 568 578\n860 pointer up 568 578\n930 shot menu_mouse.png\n"
                                    "940 pointer down 568 40\n940 pointer up 568 40\n1010 pointer down 728 460\n"
                                    "1010 pointer up 728 460\n1080 pointer down 568 40\n1080 pointer up 568 40\n"
                                    "1150 pointer down 408 460\n1150 pointer up 408 460\n1220 shot menu_named.png\n");
  const std::string log = RunSession(script, sanitizer);
  ASSERT_FALSE(log.empty());
  for (const char* fault : {"'menu_options' not uploaded", "'menu_credits' not uploaded", "'menu_name' not uploaded"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault;
  // The frame's lit rim runs along the bottom of each popup; back on the menu it is gone.
  auto rim = [&](const char* picture) {
    ScreenPicture shot;
    EXPECT_TRUE(shot.Load(folder / picture)) << picture;
    double mean = 0.0, bright = 0.0;
    shot.Measure(0.25f, 0.925f, 0.38f, 0.95f, mean, bright);
    return bright;
  };
  for (const char* picture : {"options.png", "credits.png", "name.png", "options_mouse.png"})
    EXPECT_GT(rim(picture), 0.05) << picture;
  for (const char* picture : {"menu.png", "menu_mouse.png", "menu_named.png"}) EXPECT_LT(rim(picture), 0.01) << picture;
  // Escape and cancel left the name alone; ok stored it, once.
  size_t stored = log.find("Display name stored");
  ASSERT_NE(stored, std::string::npos);
  EXPECT_EQ(log.find("Display name stored", stored + 1), std::string::npos);
}

TEST_F(ScreensSessionTest, EachOpenWorldsInfoButtonOpensItsPanelAndCloseLeadsBack) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const std::string sanitizer = "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'";
  ASSERT_EQ(run.Run("--headless --frames 1", sanitizer).exitCode, 0);
  // World 1 flown through by its reference runs: world 2 opens, world 3 stays closed.
  for (int level : {101, 102, 103, 104}) {
    const std::string input = std::string(VG_CONTENT_DIR) + "/levels/" + LevelName(level) + ".input";
    ASSERT_EQ(run.Run("--headless --level " + std::to_string(level) + " --input '" + input + "' --fixed-dt 0.0166667",
                      sanitizer)
                  .exitCode,
              0)
        << level;
  }
  // The info button sits right of play (220, -236 of the 1136 x 640 view),
  // the panel's close button at (0, -258), the next arrow at (420, 0). On the
  // closed world 3 the button stays hidden, also back from the name entry
  // (the name at the top of the menu).
  const std::string script = Script("info.input",
                                    "300 pointer move 788 556\n310 pointer down 788 556\n310 pointer up 788 556\n"
                                    "390 shot info1.png\n400 pointer down 568 578\n400 pointer up 568 578\n"
                                    "470 shot world1.png\n480 pointer down 988 320\n480 pointer up 988 320\n"
                                    "580 pointer down 788 556\n580 pointer up 788 556\n660 shot info2.png\n"
                                    "670 pointer down 568 578\n670 pointer up 568 578\n740 shot world2.png\n"
                                    "750 pointer down 988 320\n750 pointer up 988 320\n850 pointer down 788 556\n"
                                    "850 pointer up 788 556\n930 shot world3.png\n940 pointer down 568 40\n"
                                    "940 pointer up 568 40\n1010 key escape down\n1011 key escape up\n"
                                    "1080 shot world3_back.png\n");
  const std::string log = RunSession(script, sanitizer);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.find("'menu_info' not uploaded"), std::string::npos);
  EXPECT_NE(log.find("Info: panel 'world1'"), std::string::npos);
  EXPECT_NE(log.find("Info: panel 'world2'"), std::string::npos);
  EXPECT_EQ(log.find("Info: panel 'world3'"), std::string::npos) << "a closed world has no panel to open";
  struct Picture {
    const char* name;
    bool popup;       // the panel's lit rim along the bottom
    bool infoButton;  // the button right of play
  };
  const Picture pictures[] = {{"info1.png", true, false},   {"world1.png", false, true},
                              {"info2.png", true, false},   {"world2.png", false, true},
                              {"world3.png", false, false}, {"world3_back.png", false, false}};
  ScreenPicture shots[std::size(pictures)];
  for (size_t i = 0; i < std::size(pictures); ++i) {
    const Picture& picture = pictures[i];
    ASSERT_TRUE(shots[i].Load(folder / picture.name)) << picture.name;
    double mean = 0.0, rim = 0.0, button = 0.0;
    shots[i].Measure(0.25f, 0.925f, 0.38f, 0.95f, mean, rim);
    EXPECT_EQ(rim > 0.05, picture.popup) << picture.name << ": rim " << rim;
    // The lower arc of the button's ring, below the lock sign's text on a closed world.
    shots[i].Measure(0.655f, 0.905f, 0.72f, 0.93f, mean, button);
    EXPECT_EQ(button > 0.05, picture.infoButton) << picture.name << ": button " << button;
  }
  // Two worlds, two panels: their titles differ.
  long differing = 0;
  const ScreenPicture& first = shots[0];
  const ScreenPicture& second = shots[2];
  for (int y = first.image.height * 8 / 100; y < first.image.height * 15 / 100; ++y)
    for (int x = first.image.width * 3 / 10; x < first.image.width * 7 / 10; ++x)
      differing += std::abs(first.Luma(x, y) - second.Luma(x, y)) > 60 ? 1 : 0;
  EXPECT_GT(differing, 500) << "the same title on both panels";
}

TEST_F(ScreensSessionTest, ThePauseAndFailedScreensButtonsDoWhatTheySay) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  const std::string sanitizer = "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'";
  ASSERT_EQ(run.Run("--headless --frames 1", sanitizer).exitCode, 0);
  // From world 1's play button and the level list into level 101. The pause
  // screen's buttons sit at (-250, -138), (0, -138) and (250, -138) of the
  // 1136 x 640 view, the failed screen's at (-125, -138) and (125, -138); the
  // pad's stick flies the craft into the wall. In turn: pause, resume, pause,
  // restart, fail, restart, fail, menu; back in from the list: pause, menu.
  const std::string script = Script("end.input", R"(0 pad connect
210 pointer down 568 556
210 pointer up 568 556
262 pointer down 318 180
262 pointer up 318 180
268 pointer down 318 565
268 pointer up 318 565
560 key escape down
561 key escape up
620 shot pause1.png
630 pointer down 318 458
630 pointer up 318 458
700 key escape down
701 key escape up
760 shot pause2.png
770 pointer down 568 458
770 pointer up 568 458
900 pad stick 1 -1 -1
1300 shot failed1.png
1300 pad stick 1 0 0
1310 pointer down 443 458
1310 pointer up 443 458
1440 pad stick 1 -1 -1
1840 shot failed2.png
1840 pad stick 1 0 0
1850 pointer down 693 458
1850 pointer up 693 458
2000 shot list1.png
2010 pointer down 318 565
2010 pointer up 318 565
2300 key escape down
2301 key escape up
2360 shot pause3.png
2370 pointer down 818 458
2370 pointer up 818 458
2520 shot list2.png
)");
  const std::string log = RunSession(script, sanitizer);
  ASSERT_FALSE(log.empty());
  auto count = [&](const std::string& line) {
    int n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  };
  // Restart on the pause screen and on the failed screen; two crashes; the
  // level entered twice from the list and started again twice.
  EXPECT_EQ(count("Run: level 101 restarted"), 2) << log;
  EXPECT_EQ(count("Run: level 101 failed"), 2) << log;
  EXPECT_EQ(count("Level 'level_0101' SHA1"), 4) << log;
  EXPECT_NE(log.find("Input script played to its end"), std::string::npos);
  for (const char* picture : {"pause1.png", "pause2.png", "failed1.png", "failed2.png", "pause3.png"})
    ExpectPopup(picture, 0.22f, 0.30f);
  // Resumed, the run went on: the second pause shows a later run time at the top.
  ScreenPicture first, second;
  ASSERT_TRUE(first.Load(folder / "pause1.png"));
  ASSERT_TRUE(second.Load(folder / "pause2.png"));
  int differing = 0;
  for (int y = first.image.height * 2 / 100; y < first.image.height * 10 / 100; ++y)
    for (int x = first.image.width * 45 / 100; x < first.image.width * 55 / 100; ++x)
      differing += std::abs(first.Luma(x, y) - second.Luma(x, y)) > 60 ? 1 : 0;
  EXPECT_GT(differing, 30) << "the run time stood still";
  // "Menu" on the failed and on the pause screen leads back to the level list:
  // its frame's bright rim runs down the left.
  for (const char* picture : {"list1.png", "list2.png"}) {
    ScreenPicture shot;
    ASSERT_TRUE(shot.Load(folder / picture)) << picture;
    double mean = 0.0, bright = 0.0;
    shot.Measure(0.09f, 0.3f, 0.11f, 0.7f, mean, bright);
    EXPECT_GT(bright, 0.2) << picture << ": no level list";
  }
}
