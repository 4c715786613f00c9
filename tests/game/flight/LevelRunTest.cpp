#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/ResourceTemplateSource.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/ResourceRegistry.h"
#include "game/GameClasses.h"
#include "game/flight/FlightRun.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"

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
class LevelRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    files.AddResourcePath(data.Path().c_str());
    registry().SetFileSystem(&files);
    registry().Start();
  }
  void TearDown() override {
    for (const char* name : kTemplates) {
      templates.Unupload(name);
      templates.Unload(name);
    }
    registry().Shutdown();
    registry().SetFileSystem(nullptr);
    files.Shutdown();
  }
  static ResourceRegistry& registry() { return ResourceRegistry::Instance(); }
  void WriteData(const char* obstaclePosition) {
    data.Write("templates/level_flight.dat", LevelText(obstaclePosition));
    data.Write("templates/game_earth.dat", kCraft);
    data.Write("templates/game_touch.dat", kTouch);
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
  TempFolder data;
  FileSystem files;
  ResourceTemplateSource templates;
};

// Step 1 only switches to the pad. From step 2 the craft gains 24 + 20 / 10 = 26 units/s^2
// along +x, so after step f it stands at 26 / 3600 x (f - 1) f / 2; each step measures
// the position it starts from.

TEST_F(LevelRunTest, PadFlightReachesTheTargetAndItsCommandIsSent) {
  WriteData("100;200");
  FlightRun run(templates);
  ASSERT_TRUE(run.Start("level_flight"));
  // The craft is in the target from step 219 (x 170.8) and stays 0.5 s: 30 steps.
  EXPECT_EQ(FlyRight(run, 600), FlightOutcome::kSucceeded);
  EXPECT_EQ(run.Frames(), 248);
  ASSERT_EQ(run.Commands().size(), 1u);
  EXPECT_EQ(run.Commands()[0], "succeeded");
  EXPECT_GT(run.World().Body().GetPosition().x, 170.0f);
}

TEST_F(LevelRunTest, SameFlightWithTheWallInThePathFailsWhereItComesWithinSixteen) {
  WriteData("150;0");
  FlightRun run(templates);
  ASSERT_TRUE(run.Start("level_flight"));
  // The obstacle's face is at x 140; step 187 starts at x 124.26, 15.74 units off it.
  EXPECT_EQ(FlyRight(run, 600), FlightOutcome::kFailed);
  EXPECT_EQ(run.Frames(), 187);
  EXPECT_TRUE(run.Commands().empty());
  EXPECT_LT(run.World().Body().nearestWallDistance, 16.0f);
}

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
