/*
 * Runs each command in the table against a fresh tree of main, gates and door, then checks the
 * return value and where door's timeline is heading. The two results are separate: a command can
 * have the right form and still move nothing, because its sender, path or marker number is not
 * accepted.
 */
#include <gtest/gtest.h>

#include "game/flight/EntityZoneInfo.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/EntityZoneTrigger.h"
#include "game/flight/LevelCommand.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

enum class Sender { kTrigger, kTarget, kInfo };

struct CommandCase {
  const char* command;
  Sender sender;
  bool taken;     // has the command's form
  float heading;  // where "gates/door" is heading afterwards (-1: not moved)
};

// Markers count from 1, so with door's markers at 0.5 and 1.0, number 2 heads for 1.0. The info
// sender, marker -1 and the unknown path are still taken but leave door alone; an empty path, a
// missing number or a non-numeric one is not taken.
const CommandCase kCommands[] = {
    {"setAnimTarget(gates/door,1)", Sender::kTrigger, true, 0.5f},
    {"setAnimTarget(gates/door,2)", Sender::kTarget, true, 1.0f},
    {"setAnimTarget(gates/door,1)", Sender::kInfo, true, -1.0f},
    {"setAnimTarget(gates/door,-1)", Sender::kTrigger, true, -1.0f},
    {"setAnimTarget(gates/nothing,1)", Sender::kTrigger, true, -1.0f},
    {"setAnimTarget(,1)", Sender::kTrigger, false, -1.0f},
    {"setAnimTarget(gates/door)", Sender::kTrigger, false, -1.0f},
    {"setAnimTarget(gates/door,x)", Sender::kTrigger, false, -1.0f},
    {"succeeded", Sender::kTrigger, false, -1.0f},
};

class LevelCommandTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override { RegisterGameClasses(); }
};

TEST_P(LevelCommandTest, SetAnimTargetRunsTheNamedEntityOnlyForTriggerSenders) {
  const CommandCase& c = GetParam();
  CEntityScene main;
  CEntityScene* gates = MakeMarkedScene(&main, "gates", {});
  CEntityScene* door = MakeMarkedScene(gates, "door", {0.5f, 1.0f});
  CEntityZoneTrigger trigger;
  CEntityZoneTarget target;
  CEntityZoneInfo info;
  const CEntity* sender = c.sender == Sender::kTrigger  ? static_cast<CEntity*>(&trigger)
                          : c.sender == Sender::kTarget ? static_cast<CEntity*>(&target)
                                                        : &info;
  EXPECT_EQ(RunSetAnimTargetCommand(&main, sender, c.command), c.taken) << c.command;
  const bool moved = door->m_propertyController->m_target;
  EXPECT_EQ(moved, c.heading >= 0.0f) << c.command;
  // Without a target HeadingTime falls back to the timeline's current time, never -1 here, so the
  // heading is compared only after a move.
  if (moved) {
    EXPECT_EQ(HeadingTime(door), c.heading) << c.command;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, LevelCommandTest, ::testing::ValuesIn(kCommands));

}  // namespace
