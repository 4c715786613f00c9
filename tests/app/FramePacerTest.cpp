#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LimitCase {
  int fps;
  bool automated;
  bool swapWaits;
  int refreshRate;
  int expected;
};

const LimitCase kLimitCases[] = {
    {-1, false, false, 144, 144},                            // vsync refused: sleep to the display
    {-1, false, false, 0, 60},                               // rate unknown
    {-1, false, true, 60, 0},                                // the swap already waits
    {-1, true, false, 60, 0},                                // counted and headless runs go as fast as they can
    {30, true, false, 60, 30},                               // an explicit cap holds everywhere
    {30, false, true, 60, 30},    {0, false, false, 60, 0},  // explicitly uncapped
};

// A clock that only moves when the pacer sleeps or the test works.
struct FakeTime {
  double now = 100.0;
  std::vector<double> sleeps;
  FramePacer Pacer() {
    return FramePacer([this] { return now; },
                      [this](double seconds) {
                        sleeps.push_back(seconds);
                        now += seconds;
                      });
  }
};

}  // namespace

TEST(FramePacerTest, LimitFollowsTheOptionTheRunAndTheDisplay) {
  for (const LimitCase& c : kLimitCases) {
    SCOPED_TRACE(testing::Message() << c.fps << " " << c.automated << " " << c.swapWaits << " " << c.refreshRate);
    EXPECT_EQ(ChooseFrameRateLimit({c.fps, c.automated}, c.swapWaits, c.refreshRate), c.expected);
  }
}

TEST(FramePacerTest, FramesStartOnASteadyScheduleWhateverTheirWork) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  const double workPerFrame[] = {0.0, 0.004, 0.015, 0.001};
  std::vector<double> frameEnds;
  for (double work : workPerFrame) {
    time.now += work;
    pacer.EndFrame(50);
    frameEnds.push_back(time.now);
  }
  // The first frame sets the schedule; each later one ends 20 ms after the one before.
  for (size_t i = 1; i < frameEnds.size(); ++i) EXPECT_NEAR(frameEnds[i] - frameEnds[i - 1], 0.02, 1e-9) << i;
}

TEST(FramePacerTest, AFrameFarBehindRestartsTheScheduleInsteadOfRacing) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  pacer.EndFrame(100);
  time.now += 0.5;  // a long stall (loading, a dragged window)
  pacer.EndFrame(100);
  const size_t sleepsBefore = time.sleeps.size();
  time.now += 0.002;
  pacer.EndFrame(100);
  ASSERT_EQ(time.sleeps.size(), sleepsBefore + 1);
  EXPECT_NEAR(time.sleeps.back(), 0.008, 1e-9);
}

TEST(FramePacerTest, NoLimitNeverSleeps) {
  FakeTime time;
  FramePacer pacer = time.Pacer();
  for (int i = 0; i < 5; ++i) pacer.EndFrame(0);
  EXPECT_TRUE(time.sleeps.empty());
}
