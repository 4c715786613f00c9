#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "engine/scene/EntityQueries.h"
#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityZoneNoControl.h"
#include "game/flight/EntityZoneNoWarp.h"
#include "game/flight/EntityZoneWall.h"
#include "game/flight/SpaceGridTarget.h"
#include "tests/game/flight/FlightTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr float kDt = 0.5f;
const char* const kToPad = "Switching input to gamepad mode\n";
const char* const kToMouse = "Switching input to mouse\n";

struct DentRecorder : SpaceGridTarget {
  void ApplyDent(const GridDent& dent) override { dents.push_back(dent); }
  std::vector<GridDent> dents;
};

int ChildCount(const CEntity* parent) {
  int count = 0;
  for (const CEntity* child = parent->m_firstChild; child; child = child->m_nextSibling) ++count;
  return count;
}

using FlightInputTest = FlightFixture;

TEST_F(FlightInputTest, StickInMouseModeSwitchesToThePadForTheNextStepAndAPressSwitchesBack) {
  ASSERT_TRUE(Start());
  FlightWorld& world = run.World();
  LogCapture log;
  run.Step(Stick({0.0f, 1.0f}), kDt);
  EXPECT_EQ(world.Mode(), InputMode::kGamepad);
  EXPECT_EQ(log.Count(kToPad), 1);
  // The switching step still took its control point from the mouse: nothing pulled.
  EXPECT_EQ(Body().GetVelocity(), Vector2());
  run.Step(Stick({0.0f, 1.0f}), kDt);
  EXPECT_EQ(Body().GetVelocity(), Vector2(0.0f, 12.0f));

  FlightInputFrame press = Stick({0.0f, 1.0f});
  press.pointerHeld = true;
  press.pointerWorld = {0.0f, -100.0f};
  world.HandlePointer(kPointerDown, press.pointerWorld);
  EXPECT_EQ(world.Mode(), InputMode::kMouse);
  EXPECT_EQ(log.Count(kToMouse), 1);
  // Back in mouse mode the held stick switches again, but this step pulls toward the pointer.
  run.Step(press, kDt);
  EXPECT_EQ(world.Control().GetPosition(), Vector2(0.0f, -100.0f));
  EXPECT_EQ(log.Count(kToPad), 2);
}

TEST_F(FlightInputTest, DisconnectedPadSwitchesToTheMouseAtTheNextStepAndItsPullEnds) {
  ASSERT_TRUE(Start());
  FlightWorld& world = run.World();
  run.Step(Stick({1.0f, 0.0f}), kDt);
  run.Step(Stick({1.0f, 0.0f}), kDt);
  ASSERT_TRUE(world.Control().m_enabled);
  LogCapture log;
  FlightInputFrame unplugged;
  unplugged.pointerWorld = {-300.0f, 0.0f};
  run.Step(unplugged, kDt);
  EXPECT_EQ(world.Mode(), InputMode::kMouse);
  EXPECT_EQ(log.Count(kToMouse), 1);
  // Without the button held the mouse does not pull toward the resting pointer.
  EXPECT_FALSE(world.Control().m_enabled);
  const Vector2 before = Body().GetVelocity();
  run.Step(unplugged, kDt);
  EXPECT_EQ(Body().GetVelocity(), before);
}

TEST_F(FlightInputTest, StickPullDoesNotDependOnHowFarItIsPushed) {
  ASSERT_TRUE(Start());
  run.Step(Stick({0.1f, 0.0f}), kDt);
  run.Step(Stick({0.1f, 0.0f}), kDt);
  EXPECT_EQ(run.World().Control().GetPosition(), Vector2(32.0f, 0.0f));
  EXPECT_EQ(Body().acceleration, Vector2(24.0f, 0.0f));
}

TEST_F(FlightInputTest, PressPlacesAMarkerThatFollowsTheControlPointAndFadesOutAfterRelease) {
  ASSERT_TRUE(Start());
  FlightWorld& world = run.World();
  run.Step(Mouse({40.0f, 0.0f}), kDt);
  CEntity* marker = world.TouchMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->m_parent, main);
  EXPECT_EQ(HeadingTime(marker), 0.5f);  // anim target 1
  run.Step(Mouse({60.0f, 10.0f}), kDt);
  EXPECT_EQ(marker->GetWorldPosition(), Vector2(60.0f, 10.0f));

  run.Step(Mouse({70.0f, 10.0f}, false), kDt);
  EXPECT_EQ(world.TouchMarker(), nullptr);
  EXPECT_FALSE(world.Control().m_enabled);
  EXPECT_EQ(world.Control().GetPosition(), Vector2(70.0f, 10.0f));
  EXPECT_EQ(HeadingTime(marker), 1.0f);  // anim target 2, the fade-out
  // The marker's 0.25 s fade runs with the level; once it stands still it is gone.
  for (int i = 0; i < 4; ++i) run.Step(Mouse({70.0f, 10.0f}, false), kDt);
  EXPECT_EQ(ChildCount(main), 2);  // spawn and craft
}

TEST_F(FlightInputTest, SecondPressWithoutAReleaseFadesTheOldMarkerOutAndPlacesANewOne) {
  ASSERT_TRUE(Start());
  FlightWorld& world = run.World();
  world.HandlePointer(kPointerDown, {10.0f, 0.0f});
  CEntity* first = world.TouchMarker();
  ASSERT_NE(first, nullptr);
  world.HandlePointer(kPointerDown, {20.0f, 0.0f});
  CEntity* second = world.TouchMarker();
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  EXPECT_EQ(templates.touchesMade, 3);  // one probe at the start, then one per press
  EXPECT_EQ(HeadingTime(first), 1.0f);
  EXPECT_EQ(HeadingTime(second), 0.5f);
  // The old marker goes once its fade has ended; the new one stays.
  FlightInputFrame held = Mouse({20.0f, 0.0f});
  for (int i = 0; i < 3; ++i) run.Step(held, kDt);
  EXPECT_EQ(ChildCount(main), 3);  // spawn, craft and the new marker
  EXPECT_EQ(world.TouchMarker(), second);
  EXPECT_EQ(second->m_parent, main);
}

TEST_F(FlightInputTest, NoControlZoneKeepsTheMarkerFollowingWithoutPull) {
  AddZone<CEntityZoneNoControl>(main, Box(-50, -50, 50, 50));
  DentRecorder grid;
  ASSERT_TRUE(Start());
  run.World().SetSpaceGrid(&grid);
  run.Step(Mouse({30.0f, 5.0f}), kDt);
  run.Step(Mouse({35.0f, -5.0f}), kDt);
  EXPECT_EQ(run.World().TouchMarker()->GetWorldPosition(), Vector2(35.0f, -5.0f));
  EXPECT_EQ(Body().noControlCount, 1);
  EXPECT_EQ(Body().acceleration, Vector2());
  EXPECT_TRUE(grid.dents.empty());
}

TEST_F(FlightInputTest, ControlPointInANoWarpZoneFadesTheMarkerAndNeitherPullsNorDents) {
  // No-warp zones count anywhere in the level, also outside "main".
  AddZone<CEntityZoneNoWarp>(level, Box(90, -10, 110, 10));
  DentRecorder grid;
  ASSERT_TRUE(Start());
  run.World().SetSpaceGrid(&grid);
  run.Step(Mouse({100.0f, 0.0f}), kDt);
  EXPECT_EQ(HeadingTime(run.World().TouchMarker()), 0.0f);
  EXPECT_EQ(Body().acceleration, Vector2());
  EXPECT_TRUE(grid.dents.empty());

  run.Step(Mouse({100.0f, 50.0f}), kDt);
  EXPECT_EQ(HeadingTime(run.World().TouchMarker()), 0.5f);
  ASSERT_EQ(grid.dents.size(), 1u);
  const GridDent& dent = grid.dents[0];
  EXPECT_EQ(dent.center, Vector2(100.0f, 50.0f));
  EXPECT_EQ(dent.radius, 32.0f);
  EXPECT_EQ(dent.force, 0.5f);
  EXPECT_EQ(dent.damping, 0.8f);
  EXPECT_EQ(dent.type, 0);
  // A released control point no longer dents.
  run.Step(Mouse({100.0f, 50.0f}, false), kDt);
  EXPECT_EQ(grid.dents.size(), 1u);
}

TEST_F(FlightInputTest, CraftShowsItsBeamTowardThePullWallGlowsAndSpeed) {
  // A wall 24 units above the craft: one contact, fully lit.
  AddZone<CEntityZoneWall>(main, Box(-100, 24, 100, 60));
  ASSERT_TRUE(Start());
  run.Step(Mouse({0.0f, -100.0f}), kDt);
  CEntity* craft = run.World().Craft();
  ASSERT_NE(craft, nullptr);
  auto* beam = ObjectCast<CEntityPlacable>(FindByPath(craft, "beam"));
  EXPECT_FLOAT_EQ(beam->GetRotation(), -180.0f);  // pointing down
  EXPECT_EQ(HeadingTime(beam), 1.0f);             // marker 1: pulling
  CEntity* glow = FindByPath(craft, "glow");
  auto* lit = ObjectCast<CEntityRenderable>(glow->m_firstChild);
  auto* dark = ObjectCast<CEntityRenderable>(glow->m_firstChild->m_nextSibling);
  EXPECT_EQ(lit->m_color.a, 1.0f);
  EXPECT_FLOAT_EQ(lit->GetRotation(), 270.0f);  // the wall is up: the glow faces it from -x
  EXPECT_EQ(dark->m_color.a, 0.0f);
  // Speed 12 of the full scale 128.
  auto* gauge = ObjectCast<CEntityScene>(FindByPath(craft, "velocity"));
  EXPECT_FLOAT_EQ(gauge->m_propertyController->time, 12.0f / 128.0f);
  EXPECT_EQ(craft->GetWorldPosition(), Body().GetPosition());

  run.Step(Mouse({0.0f, -100.0f}, false), kDt);
  EXPECT_EQ(HeadingTime(beam), 0.0f);
}

// A run that cannot start: each thing the flight model needs, taken away in turn.
struct MissingCase {
  const char* missing;
  const char* logged;
};

const MissingCase kMissing[] = {
    {"main", "Flight: the level has no 'main'; the run does not start\n"},
    {"spawn", "Flight: the level has no 'spawn'; the run does not start\n"},
    {"game_earth", "Flight: 'game_earth' does not instance; the run does not start\n"},
    {"game_touch", "Flight: 'game_touch' does not instance; the run does not start\n"},
};

class MissingPartTest : public FlightFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPartTest, RunDoesNotStartAndTheLevelStaysUsable) {
  const std::string missing = GetParam().missing;
  if (missing == "main") main->m_name.Set("stage");
  if (missing == "spawn") spawn->m_name.Set("start");
  templates.earthInstances = missing != "game_earth";
  templates.touchInstances = missing != "game_touch";
  LogCapture log;
  EXPECT_FALSE(Start());
  EXPECT_TRUE(log.Contains(GetParam().logged)) << log.All();
  EXPECT_FALSE(run.World().Running());
  EXPECT_EQ(run.Step(Mouse({10.0f, 0.0f}), kDt), FlightOutcome::kNotStarted);
  EXPECT_EQ(run.World().Craft(), nullptr);
  EXPECT_EQ(run.Frames(), 0);
  // Commands still reach the level's owner ("exit" keeps working).
  CEventScript exit;
  exit.m_script.Set("exit");
  main->HandleEvent(main, &exit);
  ASSERT_FALSE(run.Commands().empty());
  EXPECT_EQ(run.Commands().back(), "exit");
}

INSTANTIATE_TEST_SUITE_P(StartRun, MissingPartTest, ::testing::ValuesIn(kMissing));

}  // namespace
