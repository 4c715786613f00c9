/*
 * Follows a wall's distance from geometry to the end of a run. A wall finds the point of its
 * outline closest to the craft and records it in CraftBody, which keeps the step's nearest wall,
 * the run's minimum and the contacts; the flight world turns the nearest distance into a warning
 * level and a hit. The first tests drive wall and body directly, the later ones step a whole
 * FlightRun.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "game/flight/CraftBody.h"
#include "game/flight/EntityZoneWall.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

struct OutlineCase {
  const char* name;
  std::vector<Vector2> verts;
  Vector2 position;
  float rotation;
  Vector2 scale;
  Vector2 craft;
  Vector2 closest;
  float distance;
};

// Distances are unsigned, so a craft inside a wall gets a positive one too. Past the corner, (53,
// 54) is 3 and 4 units from (50, 50), which gives 5. The triangle's nearest edge is the one from
// its last vertex back to its first.
const OutlineCase kOutlines[] = {
    {"outside beside an edge", Box(-50, -50, 50, 50), {}, 0, {1, 1}, {80, 10}, {50, 10}, 30},
    {"inside counts the distance to the outline", Box(-50, -50, 50, 50), {}, 0, {1, 1}, {0, 40}, {0, 50}, 10},
    {"past a corner", Box(-50, -50, 50, 50), {}, 0, {1, 1}, {53, 54}, {50, 50}, 5},
    {"the closing edge counts", {{0, 0}, {100, 0}, {0, 100}}, {}, 0, {1, 1}, {-20, 50}, {0, 50}, 20},
    // Local box -50..50 scaled by 2 and turned a quarter: the right edge lies at world y 100.
    {"turned and scaled zone in world units", Box(-50, -50, 50, 50), {0, 0}, 90, {2, 2}, {20, 130}, {20, 100}, 30},
};

class WallOutlineTest : public ::testing::TestWithParam<OutlineCase> {
 protected:
  void SetUp() override { RegisterGameClasses(); }
  CEntityRoot root;
};

TEST_P(WallOutlineTest, ReportsTheClosestOutlinePointInWorldUnits) {
  const OutlineCase& c = GetParam();
  auto* wall = AddZone<CEntityZoneWall>(&root, c.verts, c.position);
  // AddZone has already called Start, so the wall has to measure with its current rotation and
  // scale, not with values kept from the start.
  wall->SetRotation(c.rotation);
  wall->SetScale(c.scale);
  CraftBody body;
  body.ResetForRun(c.craft);
  body.ResetForStep();
  wall->AffectCraft(body, 0.0f);
  EXPECT_NEAR(body.nearestWallDistance, c.distance, 1e-3f) << c.name;
  EXPECT_NEAR(body.nearestWallPoint.x, c.closest.x, 1e-3f) << c.name;
  EXPECT_NEAR(body.nearestWallPoint.y, c.closest.y, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Walls, WallOutlineTest, ::testing::ValuesIn(kOutlines));

// Contacts are stored relative to the craft: with the craft at x 10, a wall point at x 50 becomes
// 40 and one at x -10 becomes -20. The point 70 units away is out of contact range. ResetForStep
// clears the nearest distance and the contacts but keeps the run's minimum, so 20 survives the
// later 30.
TEST(CraftBodyTest, WallProximityKeepsTheNearestTheRunMinimumAndTheContactsInRange) {
  CraftBody body;
  body.ResetForRun({10.0f, 0.0f});
  EXPECT_EQ(body.minimumWallDistance, FLT_MAX);
  body.ResetForStep();
  body.RecordWallProximity(40.0f, {50.0f, 0.0f});
  body.RecordWallProximity(70.0f, {10.0f, 70.0f});
  body.RecordWallProximity(20.0f, {-10.0f, 0.0f});
  EXPECT_EQ(body.nearestWallDistance, 20.0f);
  EXPECT_EQ(body.nearestWallPoint, Vector2(-10.0f, 0.0f));
  ASSERT_EQ(body.wallContacts.Count(), 2u);
  EXPECT_EQ(body.wallContacts[0], Vector2(40.0f, 0.0f));
  EXPECT_EQ(body.wallContacts[1], Vector2(-20.0f, 0.0f));
  body.ResetForStep();
  body.RecordWallProximity(30.0f, {40.0f, 0.0f});
  EXPECT_EQ(body.nearestWallDistance, 30.0f);
  EXPECT_EQ(body.minimumWallDistance, 20.0f);
  EXPECT_EQ(body.wallContacts.Count(), 1u);
}

using WallRunTest = FlightFixture;

TEST_F(WallRunTest, WarningRisesEveryFourUnitsAndTheRunFailsBelowSixteen) {
  ASSERT_TRUE(Start());
  struct {
    float distance;
    int warning;
    bool hit;
  } const kSteps[] = {{1000, 0, false},  {36, 0, false}, {35.9f, 1, false}, {32, 1, false}, {20, 4, false},
                      {19.9f, 5, false}, {16, 5, false}, {15.99f, 5, true}, {0, 9, true}};
  for (const auto& step : kSteps) {
    // No step runs in between, so both answers must come straight from this field. The limits are
    // strict: 36 gives no warning and 16 no hit.
    Body().nearestWallDistance = step.distance;
    EXPECT_EQ(run.World().WarningTarget(), step.warning) << step.distance;
    EXPECT_EQ(run.World().WallHit(), step.hit) << step.distance;
  }
}

TEST_F(WallRunTest, CraftPulledAtAWallFailsOnTheStepItComesWithinSixteen) {
  // Wall from y 40 up. Stick up: step 1 switches to the pad, then 24 up at dt 0.5
  // takes the craft to y 6, 18, 36. Each step measures where the craft starts it:
  // step 3 at y 6 (distance 34, warning 1), step 4 at 18 (22, warning 4), step 5 at 36.
  AddZone<CEntityZoneWall>(main, Box(-200, 40, 200, 80));
  ASSERT_TRUE(Start());
  const FlightInputFrame up = Stick({0.0f, 1.0f});
  EXPECT_EQ(StepFrames(up, 3, 0.5f), FlightOutcome::kRunning);
  EXPECT_EQ(run.World().WarningTarget(), 1);
  EXPECT_EQ(run.Step(up, 0.5f), FlightOutcome::kRunning);
  EXPECT_EQ(run.World().WarningTarget(), 4);
  EXPECT_EQ(run.Step(up, 0.5f), FlightOutcome::kFailed);  // 4 units off
  EXPECT_EQ(run.Frames(), 5);
  // A finished run ignores further steps: the outcome stays and the frame count does not grow.
  EXPECT_EQ(run.Step(up, 0.5f), FlightOutcome::kFailed);
  EXPECT_EQ(run.Frames(), 5);
}

TEST_F(WallRunTest, FastCraftCrossesAThinWallBetweenTwoSteps) {
  // Kept as it is: only the distance to the outline is measured, once per step.
  AddZone<CEntityZoneWall>(main, Box(-200, 100, 200, 101));
  ASSERT_TRUE(Start());
  // At dt 0.5 this is about 1000 units a step, so no step starts within 16 units of the wall at y
  // 100.
  Body().velocity = {0.0f, 2000.0f};
  EXPECT_EQ(StepFrames(FlightInputFrame(), 3, 0.5f), FlightOutcome::kRunning);
  EXPECT_GT(Body().GetPosition().y, 2000.0f);
}

TEST_F(WallRunTest, WallWithoutVerticesReportsNothing) {
  AddZone<CEntityZoneWall>(main, {});
  ASSERT_TRUE(Start());
  EXPECT_EQ(run.Step(FlightInputFrame(), 0.5f), FlightOutcome::kRunning);
  // 1000 is the value a step begins with when no wall reports; the run's minimum stays at FLT_MAX
  // because only a recorded wall lowers it.
  EXPECT_EQ(Body().nearestWallDistance, 1000.0f);
  EXPECT_EQ(Body().minimumWallDistance, FLT_MAX);
}

}  // namespace
