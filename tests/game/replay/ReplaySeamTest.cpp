#include <gtest/gtest.h>

#include <cmath>

#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/replay/ReplayBlob.h"
#include "game/replay/ReplayMotion.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMostFrames = 1200;

// The craft starts at the origin, is pulled toward (200, 120) by the player
// and bent downwards by an attractor; the target box around (200, 0) fires
// after a quarter second inside.
CEntity* BuildLevel() {
  auto* level = new CEntityScene();
  CEntityScene* main = MakeMarkedScene(level, "main", {});
  auto* spawn = new CEntityPlacable();
  spawn->m_name.Set("spawn");
  spawn->AttachTo(main);
  auto* attractor = AddPoint<CEntityPointAttractor>(main, {150, -300});
  attractor->m_enabled = true;
  attractor->m_radius = 400;
  attractor->m_force = 150;
  auto* target = AddZone<CEntityZoneTarget>(main, Box(-80, -80, 80, 80), {200, 0});
  target->m_triggerTime = 0.25f;
  target->m_triggerCommand.Set("succeeded");
  return level;
}

struct RunEnd {
  FlightOutcome outcome;
  int frames;
  Vector2 position;
};

// Steps a run as the gameplay state does: run time first, then the step, then
// (recording) a sample of the craft entity's position.
RunEnd Fly(FlightRun& run, const RunRecording* replay, RunRecording* recording) {
  double runTime = 0.0;
  for (int frame = 0; frame < kMostFrames && run.Outcome() == FlightOutcome::kRunning; ++frame) {
    runTime += kDt;
    FlightInputFrame input = Mouse({200, 120}, replay == nullptr);
    if (replay) SetReplayMotion(*replay, runTime, input);
    run.Step(input, kDt);
    if (recording) {
      const Vector2 craft = run.World().Craft()->GetWorldPosition();
      recording->AddSample(runTime, craft.x, craft.y);
    }
  }
  return {run.Outcome(), run.Frames(), run.World().Body().GetPosition()};
}

TEST(ReplaySeamTest, RunRecordedThroughTheFlightStepReplaysToTheSameEnd) {
  RegisterGameClasses();
  HandMadeTemplates templates;
  FlightRun flown(templates);
  ASSERT_TRUE(flown.StartOn(BuildLevel()));
  RunRecording recording;
  const RunEnd recorded = Fly(flown, nullptr, &recording);
  ASSERT_EQ(recorded.outcome, FlightOutcome::kSucceeded);
  ASSERT_GT(recording.SampleCount(), 60u);

  ReplayBlob blob;
  ASSERT_TRUE(EncodeReplay(recording, Sha1("level", 5), blob));
  RunRecording decoded;
  ASSERT_TRUE(DecodeReplay(blob.bytes, decoded));
  ASSERT_TRUE(decoded.SameSamples(recording));

  FlightRun replayed(templates);
  ASSERT_TRUE(replayed.StartOn(BuildLevel()));
  const RunEnd end = Fly(replayed, &decoded, nullptr);
  EXPECT_EQ(end.outcome, FlightOutcome::kSucceeded);
  EXPECT_EQ(end.frames, recorded.frames);
  // Samples keep 1/16 units: the replay ends within that of the flown run.
  EXPECT_LT(std::fabs(end.position.x - recorded.position.x), 1.0f / 16) << end.position.x << " " << recorded.position.x;
  EXPECT_LT(std::fabs(end.position.y - recorded.position.y), 1.0f / 16) << end.position.y << " " << recorded.position.y;
  EXPECT_EQ(end.position, decoded.PositionAt(recorded.frames * double{kDt}));
}

}  // namespace
