#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ResourceTemplateSource.h"
#include "engine/resources/ResourceLoaders.h"
#include "game/GameClasses.h"
#include "game/flight/FlightRun.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

// A level as the data folder holds it: a spawn at the origin inside a wide boundary
// wall, an attractor ahead (force 20 within 400), a target box from x 170 to 330
// that wins after 0.5 s, and a small obstacle wall whose place the test chooses.
std::string LevelText(const char* obstaclePosition) {
  return std::string(R"(
"root" = { "className" = "CEntityScene" "m_uid" = "1" "m_layer" = "100" }
"main" = {
	"className" = "CEntityScene" "m_uid" = "2" "m_parent" = "0" "m_name" = "main"
	"m_propertyController" = { "className" = "CPropertyController" "m_timeTotal" = "10" }
}
"spawn" = { "className" = "CEntityPlacable" "m_uid" = "3" "m_parent" = "0.2" "m_name" = "spawn" }
"bounds" = {
	"className" = "CEntityZoneWall" "m_uid" = "4" "m_parent" = "0.2"
	"m_verts" = { "0" = "-1000;-600" "1" = "1000;-600" "2" = "1000;600" "3" = "-1000;600" }
}
"target" = {
	"className" = "CEntityZoneTarget" "m_uid" = "5" "m_parent" = "0.2" "m_position" = "250;0"
	"m_triggerTime" = "0.5" "m_triggerCommand" = "succeeded"
	"m_verts" = { "0" = "-80;-80" "1" = "80;-80" "2" = "80;80" "3" = "-80;80" }
}
"well" = {
	"className" = "CEntityPointAttractor" "m_uid" = "6" "m_parent" = "0.2" "m_position" = "300;0"
	"m_enabled" = "true" "m_radius" = "400" "m_force" = "20"
}
"obstacle" = {
	"className" = "CEntityZoneWall" "m_uid" = "7" "m_parent" = "0.2" "m_position" = ")") +
         obstaclePosition + R"("
	"m_verts" = { "0" = "-10;-10" "1" = "10;-10" "2" = "10;10" "3" = "-10;10" }
}
)";
}

const char* const kCraft = R"(
"root" = { "className" = "CEntityScene" "m_uid" = "1" }
"beam" = {
	"className" = "CEntityScene" "m_uid" = "2" "m_parent" = "0" "m_name" = "beam"
	"m_propertyController" = {
		"className" = "CPropertyController" "m_paused" = "true" "m_looped" = "false"
		"m_events" = { "on" = { "m_time" = "1" "m_event" = { "className" = "CEventAnimTarget" } } }
	}
}
"glow" = { "className" = "CEntityPlacable" "m_uid" = "3" "m_parent" = "0" "m_name" = "glow" }
"glow1" = { "className" = "CEntitySprite" "m_uid" = "4" "m_parent" = "0.3" }
"velocity" = {
	"className" = "CEntityScene" "m_uid" = "5" "m_parent" = "0" "m_name" = "velocity"
	"m_propertyController" = { "className" = "CPropertyController" "m_paused" = "true" }
}
)";

const char* const kTouch = R"(
"root" = {
	"className" = "CEntityScene" "m_uid" = "1"
	"m_propertyController" = {
		"className" = "CPropertyController" "m_paused" = "true" "m_looped" = "false" "m_timeTotal" = "0.3"
		"m_events" = {
			"pulling" = { "m_time" = "0.5" "m_event" = { "className" = "CEventAnimTarget" } }
			"released" = { "m_time" = "1" "m_event" = { "className" = "CEventAnimTarget" } }
		}
	}
}
)";

// A started registry over a data folder with the level, the craft and the touch marker.
class LevelRunTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    RegisterGameClasses();
  }
  void TearDown() override {
    for (const char* name : kTemplates) {
      templates.Unupload(name);
      templates.Unload(name);
    }
    ResourceTest::TearDown();
  }
  void WriteData(const char* obstaclePosition) {
    Write("templates/level_flight.dat", LevelText(obstaclePosition));
    Write("templates/game_earth.dat", kCraft);
    Write("templates/game_touch.dat", kTouch);
    for (const char* name : kTemplates) {
      ASSERT_EQ(LoadTemplateFile((std::string("templates/") + name + ".dat").c_str()), 1) << name;
      templates.Load(name);
      templates.Upload(name);
    }
  }
  // Holds the left stick to the right at 60 steps per second until the run ends or
  // limit steps have passed.
  FlightOutcome FlyRight(FlightRun& run, int limit) {
    FlightInputFrame input;
    input.gamepadConnected = true;
    input.firstStick = {1.0f, 0.0f};
    while (run.Outcome() == FlightOutcome::kRunning && run.Frames() < limit) run.Step(input);
    return run.Outcome();
  }

  static constexpr const char* kTemplates[] = {"level_flight", "game_earth", "game_touch"};
  ResourceTemplateSource templates;
};

// Step 1 only switches to the pad. From step 2 the craft gains 24 + 20 / 10 = 26 units/s^2
// along +x, so after step f it stands at 26 / 3600 x (f - 1) f / 2; each step measures
// the position it starts from.

// The same pad flight with the obstacle off the path and in it.
struct LevelFlightCase {
  const char* obstacle;
  FlightOutcome outcome;
  int endingStep;
  std::vector<std::string> commands;
};

const LevelFlightCase kFlights[] = {
    // In the target from step 219 (x 170.8), where it stays 0.5 s: 30 steps.
    {"100;200", FlightOutcome::kSucceeded, 248, {"succeeded"}},
    // The obstacle's face is at x 140; step 187 starts at x 124.26, 15.74 units off it.
    {"150;0", FlightOutcome::kFailed, 187, {}},
};

class LevelFlightTest : public LevelRunTest, public ::testing::WithParamInterface<LevelFlightCase> {};

TEST_P(LevelFlightTest, PadFlightEndsInTheTargetOrAtTheWallOnTheStepWorkedOutByHand) {
  const LevelFlightCase& c = GetParam();
  WriteData(c.obstacle);
  FlightRun run(templates);
  ASSERT_TRUE(run.Start("level_flight"));
  EXPECT_EQ(FlyRight(run, 600), c.outcome);
  EXPECT_EQ(run.Frames(), c.endingStep);
  EXPECT_EQ(run.Commands(), c.commands);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, LevelFlightTest, ::testing::ValuesIn(kFlights));

TEST_F(LevelRunTest, FlightReproducesItsOwnFloatsBitForBit) {
  // Replays and best times rest on the step computing the same floats in the same
  // order: a change of arithmetic shows up here first.
  WriteData("100;200");
  FlightRun run(templates);
  ASSERT_TRUE(run.Start("level_flight"));
  FlyRight(run, 200);
  const CraftBody& body = run.World().Body();
  uint32_t bits[4];
  memcpy(bits, &body.position, sizeof(Vector2));
  memcpy(bits + 2, &body.velocity, sizeof(Vector2));
  // x 143.8333, v 86.2668 (the exact sums give 143.72 and 86.23).
  const uint32_t expected[4] = {0x430fd559u, 0u, 0x42ac8895u, 0u};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(bits[i], expected[i]) << "float " << i << ": " << std::hex << bits[i] << " instead of " << expected[i];
}

}  // namespace
