#include <gtest/gtest.h>

#include <cmath>

#include "engine/events/EventScript.h"
#include "engine/events/SoundEvents.h"
#include "tests/engine/animation/AnimationTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class PropertyControllerTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    scene = AddScene(2.0f);
    controller = scene->m_propertyController;
    receiver = AddRecorder(scene);
    // The scene's own notifications are recorded by a parent recorder.
    top = AddRecorder(nullptr);
    scene->AttachTo(top);
  }
  // An event record whose event is a script named after its time, delivered to receiver.
  CPropertyEvent* AddScript(float time, bool forward = true, bool backward = true) {
    auto* script = new CEventScript();
    char name[16];
    snprintf(name, sizeof name, "%g", static_cast<double>(time));
    script->m_script.Set(name);
    CPropertyEvent* record = AddEvent(controller, time, receiver, script);
    record->m_triggerForward = forward;
    record->m_triggerBackward = backward;
    return record;
  }
  std::vector<std::string> Fired() const {
    std::vector<std::string> names;
    // The receiver only gets records' events, which outlive their delivery.
    for (CEvent* event : receiver->events)
      if (auto* script = ObjectCast<CEventScript>(event)) names.push_back(script->m_script.Get());
    return names;
  }

  CEntityScene* scene = nullptr;
  CPropertyController* controller = nullptr;
  EventRecorder* receiver = nullptr;
  EventRecorder* top = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(PropertyControllerTest, LoopedStepWrapsOnceEndingAtAQuarter) {
  for (float t : {0.0f, 0.5f, 1.0f}) AddScript(t);
  controller->Update(2.5f);
  EXPECT_FLOAT_EQ(controller->time, 0.25f);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 1);
  EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), 0);
  // [0, 1] before the wrap (0 because the run starts there), then [0, 0.25] after it.
  EXPECT_EQ(Fired(), (Names{"0", "0.5", "1", "0"}));
  EXPECT_EQ(top->senders[0], scene);
}

TEST_F(PropertyControllerTest, HugeStepWrapsOnceWithOneCycleOfEvents) {
  AddScript(0.5f);
  controller->time = 0.1f;
  controller->Update(2.0f * 1000.3f);  // a thousand cycles in one frame
  EXPECT_NEAR(controller->time, 0.4f, 0.01f);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 1);
  EXPECT_EQ(Fired(), (Names{"0.5"}));
}

TEST_F(PropertyControllerTest, BackwardWrapFiresOnlyBackwardEvents) {
  AddScript(0.25f, true, false);  // forward only
  AddScript(0.4f, false, true);   // backward only
  AddScript(0.95f, true, true);
  controller->m_timeMultiplier = -1.0f;
  controller->time = 0.5f;
  controller->Update(1.2f);  // 0.5 - 0.6 = -0.1
  EXPECT_NEAR(controller->time, 0.9f, 1e-5f);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 1);
  EXPECT_EQ(Fired(), (Names{"0.4", "0.95"}));
}

TEST_F(PropertyControllerTest, RunningToMarkersStopsExactlyThereAndReportsTheEnd) {
  for (float t : {0.2f, 0.5f, 0.8f}) AddEvent(controller, t, nullptr, new CEventAnimTarget());
  AddEvent(controller, 0.6f, nullptr, new CEventScript());  // not a marker
  EXPECT_EQ(controller->MarkerTime(0), 0.0f);
  EXPECT_EQ(controller->MarkerTime(2), 0.5f);
  EXPECT_EQ(controller->MarkerTime(3), 0.8f);
  EXPECT_EQ(controller->MarkerTime(5), 1.0f);

  scene->SetAnimTarget(2, false);
  EXPECT_FALSE(controller->m_paused);
  for (int frame = 0; frame < 200 && !controller->m_paused; ++frame) controller->Update(0.016f);
  EXPECT_EQ(controller->time, 0.5f);
  EXPECT_TRUE(controller->m_paused);
  EXPECT_FALSE(controller->m_target);
  EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), 1);

  // Back to marker 0 runs backwards even though the multiplier is positive.
  scene->SetAnimTarget(0, false);
  for (int frame = 0; frame < 200 && !controller->m_paused; ++frame) controller->Update(0.016f);
  EXPECT_EQ(controller->time, 0.0f);
  EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), 2);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 0);
}

TEST_F(PropertyControllerTest, NonLoopedRunSendsItsEndOnce) {
  controller->m_looped = false;
  controller->time = 0.9f;
  for (int frame = 0; frame < 20; ++frame) controller->Update(0.1f);
  EXPECT_EQ(controller->time, 1.0f);
  EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), 1);

  // A step that lands exactly on the end still reports it.
  controller->time = 0.5f;
  controller->Update(1.0f);
  EXPECT_EQ(controller->time, 1.0f);
  EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), 2);
}

TEST_F(PropertyControllerTest, TimelineWithoutLengthJumpsToItsEnd) {
  AddScript(0.5f);
  for (float total : {0.0f, 1e-9f, -3.0f}) {
    SCOPED_TRACE(total);
    controller->m_timeTotal = total;
    controller->time = 0.0f;
    const int endsBefore = top->CountOf(CEventAnimEnd::StaticClass());
    controller->Update(0.016f);
    EXPECT_EQ(controller->time, 1.0f);
    EXPECT_EQ(top->CountOf(CEventAnimEnd::StaticClass()), endsBefore + 1);
    EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 0);
  }
  EXPECT_EQ(Fired(), (Names{"0.5", "0.5", "0.5"}));
}

TEST_F(PropertyControllerTest, ImmediateTargetJumpsAppliesAndStaysPaused) {
  auto* panel = Add<CEntityRenderable>(scene);
  AddTrack(controller, panel, 64, "1 2 0 0 1 1");
  scene->SetNormalizedTime(0.0f);
  EXPECT_EQ(panel->m_color.a, 0.0f);
  controller->SetTarget(0.75f, true);
  EXPECT_EQ(controller->time, 0.75f);
  EXPECT_TRUE(controller->m_paused);
  EXPECT_FALSE(controller->m_target);
  EXPECT_FLOAT_EQ(panel->m_color.a, 0.75f);
  controller->Update(0.5f);  // paused: nothing moves or is written
  panel->m_color.a = 0.1f;
  controller->Update(0.5f);
  EXPECT_EQ(panel->m_color.a, 0.1f);
}

TEST_F(PropertyControllerTest, NumberSixtyFourAnimatesAlphaOnly) {
  auto* panel = Add<CEntityRenderable>(scene);
  panel->m_color = Color(0.2f, 0.3f, 0.4f, 1.0f);
  AddTrack(controller, panel, 64, "1 2 0 0 1 1");
  controller->time = 0.5f;
  controller->ApplyTracks();
  EXPECT_FLOAT_EQ(panel->m_color.a, 0.5f);
  EXPECT_EQ(panel->m_color.r, 0.2f);
  EXPECT_EQ(panel->m_color.g, 0.3f);
  EXPECT_EQ(panel->m_color.b, 0.4f);
  EXPECT_EQ(panel->m_position, Vector2());
}

TEST_F(PropertyControllerTest, UnanimatableTrackIsSkippedWithOneLogLine) {
  CEntity* plain = Add<CEntity>(scene);
  auto* panel = Add<CEntityRenderable>(scene);
  AddTrack(controller, plain, 64, "1 2 0 0 1 1");    // a plain entity has no colour
  AddTrack(controller, panel, 60, "2 1 0 0.5 0.5");  // blue and alpha
  AddTrack(controller, panel, 64, "2 1 0 0.5 0.5");  // alpha and past the colour
  LogCapture logs;
  controller->Update(0.1f);
  controller->Update(0.1f);
  EXPECT_EQ(logs.CountContaining("Track skipped: property number 64 (1 values) is not animatable on CEntity"), 1);
  EXPECT_EQ(logs.CountContaining("Track skipped: property number 64 (2 values)"), 1);
  EXPECT_EQ(panel->m_color.b, 0.5f);
  EXPECT_EQ(panel->m_color.a, 0.5f);
}

TEST_F(PropertyControllerTest, PauseEventStopsAtItsTimeAndLaterEventsWait) {
  AddEvent(controller, 0.3f, scene, new CEventAnimPause());
  AddScript(0.6f);
  controller->Update(1.6f);  // to 0.8
  EXPECT_EQ(controller->time, 0.3f);
  EXPECT_TRUE(controller->m_paused);
  EXPECT_TRUE(Fired().empty());
  scene->Play();
  controller->Update(0.8f);  // 0.3 to 0.7
  EXPECT_EQ(Fired(), (Names{"0.6"}));
}

TEST_F(PropertyControllerTest, EventsAtTheStartTimeFireOnlyFromZero) {
  AddScript(0.0f);
  AddScript(0.5f);
  controller->Update(1.0f);  // 0 to 0.5: both
  EXPECT_EQ(Fired(), (Names{"0", "0.5"}));
  controller->Update(0.2f);  // 0.5 to 0.6: the one at the old time does not fire again
  EXPECT_EQ(Fired(), (Names{"0", "0.5"}));
}

TEST_F(PropertyControllerTest, LoopedStepLandingOnTheEndStaysThereUntilTheNextFrame) {
  AddScript(0.0f);
  AddScript(1.0f);
  controller->Update(2.0f);  // 0 to exactly 1: the end is reached, not passed
  EXPECT_EQ(controller->time, 1.0f);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 0);
  EXPECT_EQ(Fired(), (Names{"0", "1"}));
  controller->Update(0.5f);  // 1 to 1.25: wraps to 0.25, the event at 0 fires once for the new cycle
  EXPECT_FLOAT_EQ(controller->time, 0.25f);
  EXPECT_EQ(top->CountOf(CEventAnimLoop::StaticClass()), 1);
  EXPECT_EQ(Fired(), (Names{"0", "1", "0"}));
}
