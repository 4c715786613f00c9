/*
 * Drives zones by hand, without a game loop. A test builds a zone, hands AffectCraft a craft
 * position and a fixed time step again and again, and then reads the commands recorded by the
 * root's listener. The zone's state shows in its scene child, whose heading time tells outside,
 * inside and reached apart. The helpers share one craft body and one child, so MakeZone has to run
 * before a test reads the child. A parameterized fixture on top checks how that child follows the
 * craft.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/EntityText.h"
#include "game/flight/CraftBody.h"
#include "game/flight/EntityZoneInfo.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/EntityZoneTrigger.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

using Commands = std::vector<std::string>;
// A quarter second is exact in binary, so 4 * 0.25 = 1.0 has no rounding error and the tests can
// compare times with EXPECT_EQ.
constexpr float kDt = 0.25f;
const Vector2 kInside{0.0f, 0.0f};
const Vector2 kOutside{500.0f, 0.0f};

// A zone of class Zone (box -50..50) under a root that records its commands, with a
// first child showing its state (markers 1 inside and 2 reached).
class ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    root.m_listener = &recorder;
  }
  template <typename Zone>
  Zone* MakeZone(float triggerTime = 1.0f) {
    auto* zone = AddZone<Zone>(&root, Box(-50, -50, 50, 50));
    zone->m_triggerTime = triggerTime;
    zone->m_enterCommand.Set("enter");
    zone->m_exitCommand.Set("exit");
    zone->m_triggerCommand.Set("trigger");
    // HeadingTime of this child gives 0.0 outside, 0.5 (marker 1) inside and 1.0 (marker 2) once
    // the target is reached.
    child = MakeMarkedScene(zone, nullptr, {0.5f, 1.0f});
    return zone;
  }
  // One flight step's zone part with the craft at position.
  void Step(CEntityZoneInfo* zone, Vector2 position, int count = 1) {
    for (int i = 0; i < count; ++i) {
      body.position = position;
      zone->AffectCraft(body, kDt);
    }
  }

  CEntityRoot root;
  CommandRecorder recorder;
  CraftBody body;
  CEntityScene* child = nullptr;
};

TEST_F(ZoneTest, StayOfExactlyTheTriggerTimeFiresOnceAndReenteringCountsAgain) {
  CEntityZoneInfo* zone = MakeZone<CEntityZoneInfo>(1.0f);
  Step(zone, kInside, 3);
  EXPECT_EQ(recorder.commands, Commands({"enter"}));
  EXPECT_EQ(HeadingTime(child), 0.5f);
  Step(zone, kInside);  // 0.75 -> 1.0 crosses the trigger time
  EXPECT_EQ(recorder.commands, Commands({"enter", "trigger"}));
  // Two more seconds inside send nothing: the trigger fires once per stay.
  Step(zone, kInside, 8);
  EXPECT_EQ(recorder.commands, Commands({"enter", "trigger"}));

  Step(zone, kOutside);
  // Leaving resets the time, so the next stay needs the full four steps again.
  EXPECT_EQ(zone->timeInside, 0.0f);
  EXPECT_EQ(HeadingTime(child), 0.0f);
  Step(zone, kInside, 4);
  EXPECT_EQ(recorder.commands, Commands({"enter", "trigger", "exit", "enter", "trigger"}));
}

TEST_F(ZoneTest, EnteringAndLeavingInConsecutiveStepsSendsBothAndLeavesTheChildOutside) {
  CEntityZoneInfo* zone = MakeZone<CEntityZoneInfo>();
  Step(zone, kInside);
  Step(zone, kOutside);
  EXPECT_EQ(recorder.commands, Commands({"enter", "exit"}));
  EXPECT_EQ(HeadingTime(child), 0.0f);
  EXPECT_EQ(zone->inside, 0);
}

TEST_F(ZoneTest, EmptyCommandsSendNothing) {
  CEntityZoneInfo* zone = MakeZone<CEntityZoneInfo>(0.5f);
  // A cleared command and one set to "" both count as none; the trigger after 2 * 0.25 s is still
  // sent.
  zone->m_enterCommand.Clear();
  zone->m_exitCommand.Set("");
  Step(zone, kInside, 2);
  Step(zone, kOutside);
  EXPECT_EQ(recorder.commands, Commands({"trigger"}));
}

TEST_F(ZoneTest, TriggerShowsTheTimeLeftInItsFirstTextAndTargetReachesMarkerTwo) {
  CEntityZoneTarget* zone = MakeZone<CEntityZoneTarget>(1.0f);
  auto* text = new CEntityText();
  text->AttachTo(child);
  Step(zone, kInside);
  zone->Update(0.0f);
  EXPECT_STREQ(text->m_string.CStr(), "0.75");
  EXPECT_EQ(HeadingTime(child), 0.5f);
  // No Update follows these steps, so AffectCraft has to bring the text to 0.00 itself.
  Step(zone, kInside, 3);
  EXPECT_STREQ(text->m_string.CStr(), "0.00");
  EXPECT_EQ(HeadingTime(child), 1.0f);
  EXPECT_EQ(recorder.commands, Commands({"enter", "trigger"}));
}

TEST_F(ZoneTest, TriggerWithoutTextOrChildStillSendsItsCommands) {
  auto* zone = AddZone<CEntityZoneTrigger>(&root, Box(-50, -50, 50, 50));
  zone->m_triggerTime = 0.25f;
  zone->m_triggerCommand.Set("trigger");
  zone->m_sceneAttached = CEntityZoneInfo::kAttachedAlways;
  // One step of 0.25 s both enters the zone and reaches the trigger time. There is no child to
  // move, although the setting asks for one that is attached always.
  Step(zone, kInside);
  zone->Update(kDt);
  EXPECT_EQ(recorder.commands, Commands({"trigger"}));
}

struct AttachCase {
  int32_t attached;
  Vector2 craft;
  Vector2 childAfter;
};

class SceneAttachedTest : public ZoneTest, public ::testing::WithParamInterface<AttachCase> {};

TEST_P(SceneAttachedTest, FirstChildFollowsTheCraftAsTheSettingSays) {
  CEntityZoneInfo* zone = MakeZone<CEntityZoneInfo>();
  zone->m_sceneAttached = GetParam().attached;
  // A single step places the child; the cases with {} expect it to stay where it started.
  Step(zone, GetParam().craft);
  EXPECT_EQ(child->GetPosition(), GetParam().childAfter);
}

INSTANTIATE_TEST_SUITE_P(Zones, SceneAttachedTest,
                         ::testing::Values(AttachCase{CEntityZoneInfo::kAttachedNever, {10, 20}, {}},
                                           AttachCase{CEntityZoneInfo::kAttachedInside, {10, 20}, {10, 20}},
                                           AttachCase{CEntityZoneInfo::kAttachedInside, {500, 20}, {}},
                                           AttachCase{CEntityZoneInfo::kAttachedAlways, {500, 20}, {500, 20}}));

}  // namespace
