/*
 * Pins how a run is stored and how motion is read back from it. AddSample turns seconds and world
 * units into whole milliseconds and 1/16 units, and the position, velocity, end and length queries
 * work on those stored samples. The query tests fill recordings through MakeRecording, so their
 * times and points are exact. Each query is also asked of an empty recording.
 */
#include "game/replay/RunRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/game/replay/ReplayBlobFixtures.h"

namespace {

// What AddSample is given: seconds and world units.
struct Frame {
  double time;
  float x;
  float y;
};

// What it should keep: milliseconds and 1/16 units.
struct Stored {
  int32_t time;
  ReplayPoint point;
};

struct AddSampleCase {
  const char* name;
  std::vector<Frame> frames;
  std::vector<Stored> stored;
};

constexpr int32_t kLimit = RunRecording::kPositionLimit;

TEST(RunRecordingTest, AddSampleStoresAtMostOneSampleEvery16Ms) {
  // Times are cut to whole milliseconds before they are compared. In the second case 16.5 ms is
  // stored as 16, 31.5 becomes 31 and is dropped as only 15 later, and 32.5 becomes 32 and is
  // kept. The first sample also needs 16 ms from the start. -1.99 * 16 is -31.84 and is cut to
  // -31. A NaN coordinate is stored as 0, but a NaN time stores nothing; 3e6 seconds are 3e9 ms,
  // too large for int32.
  const AddSampleCase cases[] = {
      {"a run shorter than 16 ms", {{0.0, 1, 1}, {0.005, 2, 2}, {0.0159, 3, 3}}, {}},
      {"frames 15 ms apart", {{0.0165, 1, 2}, {0.0315, 3, 4}, {0.0325, 5, 6}}, {{16, {16, 32}}, {32, {80, 96}}}},
      {"positions truncate toward zero", {{0.02, -1.99f, 2.99f}}, {{20, {-31, 47}}}},
      {"positions beyond the limit are clamped",
       {{0.02, 1e9f, -1e9f}, {0.04, NAN, 1.0f}},
       {{20, {kLimit, -kLimit}}, {40, {0, 16}}}},
      {"a time going backwards is not stored",
       {{1.0, 1, 1}, {0.5, 2, 2}, {1.0165, 3, 3}},
       {{1000, {16, 16}}, {1016, {48, 48}}}},
      {"times outside the int32 milliseconds", {{-1.0, 1, 1}, {3e6, 2, 2}, {NAN, 3, 3}}, {}},
  };
  for (const AddSampleCase& c : cases) {
    RunRecording recording;
    for (const Frame& frame : c.frames) recording.AddSample(frame.time, frame.x, frame.y);
    // Ends the test on a wrong count, before the loop could ask for samples that are not there.
    ASSERT_EQ(recording.SampleCount(), c.stored.size()) << c.name;
    for (uint32_t i = 0; i < c.stored.size(); ++i) {
      EXPECT_EQ(recording.TimeAt(i), c.stored[i].time) << c.name << " sample " << i;
      EXPECT_EQ(recording.PointAt(i), c.stored[i].point) << c.name << " sample " << i;
    }
  }
}

// Samples at 100, 200 and 400 ms: (0, 0), (10, -20), (30, 0) in world units.
RunRecording ThreeSamples() { return MakeRecording({100, 200, 400}, {{0, 0}, {160, -320}, {480, 0}}); }

TEST(RunRecordingTest, PositionAtInterpolatesExtrapolatesBackwardsAndHoldsTheEnd) {
  const RunRecording recording = ThreeSamples();
  // The first segment moves (10, -20) in 100 ms, so 50 ms before its start lies (-5, 10) and 100
  // ms before it (-10, 20).
  const struct {
    double t;
    Vector2 expected;
  } cases[] = {
      {0.15, {5, -10}},  // halfway through the first segment
      {0.05, {-5, 10}},  // before the first sample: the first segment extended backwards
      {0.0, {-10, 20}},  // the run start
      {0.2, {10, -20}},  // exactly on a sample
      {0.3, {20, -10}},  // second segment
      {0.4, {30, 0}},    // the last sample's time
      {100.0, {30, 0}},  // long after the end
  };
  for (const auto& c : cases) {
    const Vector2 p = recording.PositionAt(c.t);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4) << "t " << c.t;
    EXPECT_NEAR(p.y, c.expected.y, 1e-4) << "t " << c.t;
  }
  // A single sample has no segment to extend and holds its place at all times: 32 / 16 is 2 and
  // -48 / 16 is -3.
  const RunRecording single = MakeRecording({100}, {{32, -48}});
  EXPECT_EQ(single.PositionAt(0.0), Vector2(2, -3));
  EXPECT_EQ(single.PositionAt(5.0), Vector2(2, -3));
  EXPECT_EQ(RunRecording().PositionAt(1.0), Vector2(0, 0));
}

TEST(RunRecordingTest, VelocityAtWithTwoSamplesIsThatSegmentsVelocity) {
  const RunRecording recording = MakeRecording({100, 300}, {{0, 0}, {320, -160}});
  // The segment covers (20, -10) units in 0.2 s. Its velocity also holds before the first sample
  // and long after the last.
  for (double t : {0.0, 0.2, 0.3, 9.0}) {
    const Vector2 v = recording.VelocityAt(t);
    EXPECT_NEAR(v.x, 100.0f, 1e-3) << "t " << t;
    EXPECT_NEAR(v.y, -50.0f, 1e-3) << "t " << t;
  }
  EXPECT_EQ(MakeRecording({100}, {{16, 16}}).VelocityAt(0.1), Vector2(0, 0));
  EXPECT_EQ(RunRecording().VelocityAt(0.1), Vector2(0, 0));
}

TEST(RunRecordingTest, VelocityAtAveragesUpTo20SegmentsEndingAfterT) {
  // 25 samples 100 ms apart at x = k * k world units: segment k moves at (2k - 1) * 10 units/s.
  std::vector<int32_t> times;
  std::vector<ReplayPoint> points;
  for (int k = 0; k < 25; ++k) {
    times.push_back(100 * k);
    points.push_back({16 * k * k, 0});
  }
  const RunRecording recording = MakeRecording(times, points);
  // At the very end (and past it) the last 20 segments, 5 .. 24: mean (2k - 1) * 10 = 280.
  EXPECT_NEAR(recording.VelocityAt(2.4).x, 280.0f, 1e-3);
  EXPECT_NEAR(recording.VelocityAt(60.0).x, 280.0f, 1e-3);
  // At 550 ms the segments 1 .. 6 (fewer than 20 lie before): mean 60.
  EXPECT_NEAR(recording.VelocityAt(0.55).x, 60.0f, 1e-3);
  // Segment 6 runs from 500 to 600 ms and holds t, so it is the last one counted: (10 + 30 + 50 +
  // 70 + 90 + 110) / 6 is 60. As all segments last 100 ms, dividing the whole distance by the
  // whole time gives the same.
  EXPECT_NEAR(recording.VelocityAt(0.55).y, 0.0f, 1e-6);
}

TEST(RunRecordingTest, IsFinishedOnceTPassesTheLastSample) {
  const RunRecording recording = ThreeSamples();
  EXPECT_FALSE(recording.IsFinished(0.0));
  // The last sample's own time still belongs to the run.
  EXPECT_FALSE(recording.IsFinished(0.4));
  EXPECT_TRUE(recording.IsFinished(0.401));
  EXPECT_TRUE(RunRecording().IsFinished(0.0));
}

TEST(RunRecordingTest, PathLengthSumsTheSegmentsInWorldUnits) {
  // The steps are (3, 4) and (0, -10) units after dividing by 16, so 5 + 10.
  EXPECT_FLOAT_EQ(MakeRecording({16, 32, 48}, {{0, 0}, {48, 64}, {48, -96}}).PathLength(), 15.0f);
  EXPECT_EQ(MakeRecording({16}, {{480, 480}}).PathLength(), 0.0f);
  EXPECT_EQ(RunRecording().PathLength(), 0.0f);
}

}  // namespace
