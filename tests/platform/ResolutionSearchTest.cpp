/*
 * Checks how a window or full-screen size is picked from an ordered candidate list, first through
 * the search functions and then through HeadlessPlatform. Candidates travel as a bare pointer
 * without a length, so a 0 x 0 entry ends each list. Windowed searches compare candidates with the
 * usable area, while full-screen searches look for a matching display mode. Several tests also
 * check the log, so a LogCapture is created before the search it observes.
 */
#include "engine/platform/ResolutionSearch.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/LogCapture.h"

namespace {

DisplayInfo Display(const std::vector<DisplayMode>& modes, WindowSize desktop, WindowSize usable) {
  DisplayInfo display;
  // Only the pointer is stored, so the vector must outlive the search. A temporary passed in the
  // same expression as the search still lives long enough.
  display.modes = modes.data();
  display.modeCount = static_cast<int>(modes.size());
  display.desktop = desktop;
  display.usable = usable;
  return display;
}

}  // namespace

// With 1040 usable rows, 1680 x 1050 is too tall, so 1600 x 900 wins.
TEST(ResolutionSearchTest, WindowedTakesFirstCandidateStrictlyInsideTheUsableArea) {
  const std::vector<DisplayMode> modes = {{1920, 1080, 4}, {1280, 720, 4}};
  const std::vector<WindowSize> candidates = BuildCandidateSizes(0, 0);
  LogCapture log;
  const WindowSize found = FindBestWindowedResolution(candidates.data(), Display(modes, {1920, 1080}, {1920, 1040}));
  EXPECT_EQ(found, (WindowSize{1600, 900}));
  EXPECT_TRUE(log.Contains("Screen Aspect: 1.78 (1920 x 1080)\n"));
  EXPECT_TRUE(log.Contains("Desktop Client Resolution: 1920 x 1040\n"));
  EXPECT_TRUE(log.Contains("... 1600 x 900 found at 12\n"));
}

TEST(ResolutionSearchTest, WindowedCases) {
  struct Case {
    // A nonzero configured size is tried first: 800 x 600 wins even though 1680 x 1050 would fit.
    WindowSize configured;
    WindowSize usable;
    WindowSize expected;
  } cases[] = {
      {{0, 0}, {1920, 1080}, {1680, 1050}},       {{800, 600}, {1920, 1080}, {800, 600}},
      {{1920, 1080}, {1920, 1080}, {1680, 1050}},  // the configured size must be strictly smaller
      {{0, 0}, {1681, 1051}, {1680, 1050}},       {{0, 0}, {3841, 2161}, {3840, 2160}},
  };
  // The windowed search isn't limited to display modes: 800 x 600 is expected though only 3840 x
  // 2160 is listed.
  const std::vector<DisplayMode> modes = {{3840, 2160, 4}};
  for (const Case& c : cases) {
    const std::vector<WindowSize> candidates = BuildCandidateSizes(c.configured.width, c.configured.height);
    EXPECT_EQ(FindBestWindowedResolution(candidates.data(), Display(modes, c.usable, c.usable)), c.expected)
        << c.usable.width << "x" << c.usable.height;
  }
}

TEST(ResolutionSearchTest, WindowedFallsBackToTheLastRealCandidate) {
  const std::vector<DisplayMode> modes = {{640, 480, 4}};
  const std::vector<WindowSize> candidates = BuildCandidateSizes(0, 0);
  LogCapture log;
  EXPECT_EQ(FindBestWindowedResolution(candidates.data(), Display(modes, {640, 480}, {640, 480})),
            (WindowSize{640, 480}));
  EXPECT_TRUE(log.Contains("... not found - fallback to 640 x 480 found at 34\n"));

  // With only the terminator there is no last candidate to fall back to, so the constant is
  // returned.
  const WindowSize empty[] = {{0, 0}};
  EXPECT_EQ(FindBestWindowedResolution(empty, Display({}, {0, 0}, {0, 0})), kLastResortWindowSize);
}

TEST(ResolutionSearchTest, FullScreenNeedsAnExactFourBytePerPixelMode) {
  // The usual desktop mode is reported as 24 bits in 4 bytes; a packed 3-byte mode does not count.
  const std::vector<DisplayMode> modes = {{1920, 1080, 3}, {1920, 1080, 2}, {1600, 900, 4}, {1280, 720, 4}};
  // Candidate order decides, not mode order: 1280 x 720 beats 1600 x 900. The logged 4 is its
  // place among the modes, counted from one.
  const WindowSize candidates[] = {{1920, 1080}, {1280, 720}, {1600, 900}, {0, 0}};
  LogCapture log;
  WindowSize found;
  ASSERT_TRUE(FindBestFullScreenResolution(candidates, Display(modes, {1920, 1080}, {1920, 1080}), found));
  EXPECT_EQ(found, (WindowSize{1280, 720}));
  EXPECT_TRUE(log.Contains("... 1920 x 1080 not found\n"));
  EXPECT_TRUE(log.Contains("... 1280 x 720 found at 4\n"));

  const WindowSize none[] = {{800, 600}, {0, 0}};
  // Clears the earlier 1280 x 720, so the 0 x 0 check below reflects the failed search.
  found = {};
  EXPECT_FALSE(FindBestFullScreenResolution(none, Display(modes, {1920, 1080}, {1920, 1080}), found));
  EXPECT_EQ(found, (WindowSize{0, 0}));
  EXPECT_TRUE(log.Contains("... fullscreen mode not supported!\n"));
}

TEST(HeadlessPlatformTest, FullScreenAndBackKeepsTheWindowedSize) {
  HeadlessPlatform platform;
  platform.SetDisplay({{1920, 1080, 4}, {1280, 720, 4}}, {1920, 1080}, {1920, 1040});
  const std::vector<WindowSize> candidates = BuildCandidateSizes(0, 0);
  platform.CreateGameWindow(candidates.data());
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1600, 900}));
  EXPECT_TRUE(platform.SetFullscreen(true));
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1920, 1080}));
  EXPECT_TRUE(platform.SetFullscreen(false));
  // A second round trip would expose a saved windowed size overwritten by the full-screen one.
  EXPECT_TRUE(platform.SetFullscreen(true));
  EXPECT_TRUE(platform.SetFullscreen(false));
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1600, 900}));

  HeadlessPlatform noModes;
  // The sole mode has 3 bytes per pixel, so the switch must fail and leave the platform windowed.
  noModes.SetDisplay({{1024, 768, 3}}, {1024, 768}, {1024, 768});
  noModes.CreateGameWindow(candidates.data());
  LogCapture log;
  EXPECT_FALSE(noModes.SetFullscreen(true));
  EXPECT_FALSE(noModes.IsFullscreen());
  EXPECT_TRUE(log.Contains("Fullscreen mode not supported!\n"));
}
