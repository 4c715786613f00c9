// World 1 as a player meets it: the built data folder, each level's reference
// input played by the real program, and pictures of a level under way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/image/PngDecoder.h"
#include "tests/platform/ProgramRunFolder.h"
#include "tests/support/LevelSources.h"

namespace fs = std::filesystem;

namespace {

class WorldOneRunTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive); }

  ProgramRunFolder::Result Play(int level, const std::string& extra) {
    const std::string input = std::string(VG_CONTENT_DIR) + "/levels/" + LevelName(level) + ".input";
    // The software renderer's run-time code defeats the leak checker's unwinding (see the start sequence runs).
    return run.Run("--level " + std::to_string(level) + " --input '" + input + "' --fixed-dt 0.0166667 --logs " + extra,
                   "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'");
  }
  std::string Log() const { return ReadWhole(folder / "log.txt"); }
  static void ExpectEverythingFound(const std::string& log) {
    for (const char* fault : {"not uploaded", "no class", "Unknown command", "propertyController not found"})
      EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

// Share of pixels in a region (fractions of the picture, top left 0,0) that pass test.
template <typename Test>
double Share(const DecodedImage& image, float left, float top, float right, float bottom, Test test) {
  size_t hits = 0, count = 0;
  for (int y = static_cast<int>(top * image.height); y < static_cast<int>(bottom * image.height); ++y)
    for (int x = static_cast<int>(left * image.width); x < static_cast<int>(right * image.width); ++x, ++count) {
      const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * image.channels];
      hits += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  return count ? static_cast<double>(hits) / count : 0.0;
}

bool Lit(int r, int g, int b) { return r + g + b > 3 * 60; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
bool Green(int r, int g, int b) { return g > 120 && g > r + 50 && g > b; }
bool Cyan(int r, int g, int b) { return b > 140 && g > 110 && r < g - 30; }

}  // namespace

// Every world's reference runs, one world per test so that worlds run side by side.
class WorldReferenceRunTest : public WorldOneRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(WorldReferenceRunTest, EveryReferenceRunSucceedsInTheProgram) {
  int played = 0;
  for (int level : LevelSourceNumbers(std::string(VG_CONTENT_DIR) + "/levels")) {
    if (level / 100 != GetParam()) continue;
    ++played;
    const ProgramRunFolder::Result result = Play(level, "--headless");
    EXPECT_EQ(result.exitCode, 0) << level << "\n" << result.errors;
    const std::string log = Log();
    EXPECT_NE(log.find("Run: level " + std::to_string(level) + " succeeded time "), std::string::npos) << log;
    ExpectEverythingFound(log);
  }
  EXPECT_GT(played, 0) << "world " << GetParam() << " has no levels";
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldReferenceRunTest, ::testing::Range(1, 9));

// At the countdown and late in the reference run, every level shows space, the
// craft and the run time at the top; late in the run the green target is in view.
TEST_F(WorldOneRunTest, PicturesOfEveryLevelShowCraftTargetAndTime) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  struct Shot {
    int level;
    int frames;  // program frames: the fade, the countdown (the run starts near frame 90), then the run
    bool targetInView;
  };
  const Shot shots[] = {{101, 90, false}, {101, 600, true}, {102, 90, false}, {102, 1500, true},
                        {103, 90, false}, {103, 950, true}, {104, 90, false}, {104, 1050, true}};
  for (const Shot& shot : shots) {
    const std::string where = std::to_string(shot.level) + " at frame " + std::to_string(shot.frames);
    const std::string picture = "level_" + std::to_string(shot.level) + "_" + std::to_string(shot.frames) + ".png";
    ASSERT_EQ(Play(shot.level,
                   "--windowed --res 640 360 --frames " + std::to_string(shot.frames) + " --screenshot " + picture)
                  .exitCode,
              0)
        << where;
    DecodedImage image;
    const std::string bytes = ReadWhole(folder / picture);
    ASSERT_TRUE(DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture.c_str(), image));
    ASSERT_GE(image.channels, 3);
    EXPECT_GT(Share(image, 0, 0, 1, 1, Lit), 0.002) << where << ": the level is black";
    EXPECT_GT(Share(image, 0.44f, 0.02f, 0.56f, 0.1f, White), 0.01) << where << ": no run time";
    // At rest the camera centres the craft; under way it leads it by up to a third of the view.
    if (shot.targetInView) {
      EXPECT_GT(Share(image, 0.1f, 0.15f, 0.9f, 0.95f, Cyan), 0.001) << where << ": no craft in view";
    } else {
      EXPECT_GT(Share(image, 0.4f, 0.35f, 0.6f, 0.65f, Cyan), 0.002) << where << ": no craft at the centre";
    }
    if (shot.targetInView) {
      EXPECT_GT(Share(image, 0, 0, 1, 1, Green), 0.002) << where << ": no target in view";
    }
  }
}
