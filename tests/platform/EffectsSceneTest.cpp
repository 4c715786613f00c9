// A level-like scene of every effect (a space grid dented by two moving
// attractors, two orbits, a parallax star layer, three particle emitters with
// their modifiers and a render child, a lens flare) shown by the real program in
// place of the intro, drawn with fixed frame times.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/platform/ProgramRunFolder.h"
#include "tests/platform/ScreenPicture.h"

namespace fs = std::filesystem;

namespace {

class EffectsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(VG_DATA_PATH, folder / "data", fs::copy_options::recursive);
    // The extra data folder overrides the intro screen's template with the scene.
    fs::create_directories(folder / "effects" / "templates");
    fs::copy_file(VG_EFFECTS_LEVEL_PATH, folder / "effects" / "templates" / "intro_game.dat");
  }

  // A first start (so the intro, here the scene, is shown) of frames fixed-dt frames.
  int Run(int frames, const std::string& picture) {
    fs::remove_all(folder / "user");
    const std::string arguments = "--windowed --res 1136 640 --fixed-dt 0.0166 --logs --data effects --frames " +
                                  std::to_string(frames) + " --screenshot " + picture;
    // As in the other drawing runs: no leak check inside the software renderer's generated code.
    return run.Run(arguments, "ASAN_OPTIONS='" + ProgramRunFolder::SanitizerOptions("detect_leaks=0") + "'").exitCode;
  }

  ProgramRunFolder run;
  const fs::path& folder = run.Path();
};

}  // namespace

TEST_F(EffectsSceneTest, EveryEffectDrawsTheSamePictureEveryRunAndStaysSteady) {
  if (!HasDisplay()) GTEST_SKIP() << "needs a display (the test command starts Xvfb)";
  ASSERT_EQ(Run(600, "first.png"), 0) << ReadWhole(folder / "errors.txt");
  const std::string log = ReadWhole(folder / "log.txt");
  for (const char* fault : {"not uploaded", "Can't", "[ERR]", "out of range", "no place in the class table"})
    EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
  ASSERT_EQ(Run(600, "second.png"), 0) << ReadWhole(folder / "errors.txt");
  ASSERT_EQ(Run(300, "halfway.png"), 0) << ReadWhole(folder / "errors.txt");

  ScreenPicture first, second, halfway;
  ASSERT_TRUE(first.Load(folder / "first.png"));
  ASSERT_TRUE(second.Load(folder / "second.png"));
  ASSERT_TRUE(halfway.Load(folder / "halfway.png"));
  EXPECT_EQ(first.image.width, 1136);
  ASSERT_EQ(first.image.pixels.size(), second.image.pixels.size());
  size_t differing = 0, firstDifference = 0;
  for (size_t i = first.image.pixels.size(); i-- > 0;)
    if (first.image.pixels[i] != second.image.pixels[i]) {
      ++differing;
      firstDifference = i;
    }
  EXPECT_EQ(differing, 0u) << "the same frames drew different pictures, first at pixel "
                           << firstDifference / first.image.channels;

  double mean = 0.0, bright = 0.0, earlierMean = 0.0, earlierBright = 0.0;
  first.Measure(0.0f, 0.0f, 1.0f, 1.0f, mean, bright);
  halfway.Measure(0.0f, 0.0f, 1.0f, 1.0f, earlierMean, earlierBright);
  EXPECT_GT(mean, 6.0) << "the scene is black";
  EXPECT_LT(mean, 160.0) << "the scene is washed out";
  // Nothing runs away between the two moments: the scene keeps about the same light.
  EXPECT_GT(mean, earlierMean * 0.6);
  EXPECT_LT(mean, earlierMean * 1.6);
  // The flare, up left, is the brightest spot; the grid lights the middle.
  double flareMean = 0.0, flareBright = 0.0, middleMean = 0.0, middleBright = 0.0, cornerMean = 0.0, cornerBright = 0.0;
  first.Measure(0.1f, 0.12f, 0.22f, 0.34f, flareMean, flareBright);
  first.Measure(0.35f, 0.35f, 0.65f, 0.65f, middleMean, middleBright);
  first.Measure(0.9f, 0.0f, 1.0f, 0.1f, cornerMean, cornerBright);
  EXPECT_GT(flareBright, 0.01) << "no flare";
  EXPECT_GT(middleMean, cornerMean) << "no grid, orbit or particles in the middle";
}
