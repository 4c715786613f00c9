#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/PropertyController.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/SoundEvents.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/EntityRoot.h"
#include "engine/scene/SceneSeams.h"
#include "engine/stage/EntityScene.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

// A popup frame: the root scene's 0.6 s timeline has marker 1 at 0.5 (open) and marker
// 2 at 1 (closed); the panel fades in and slides up while opening and fades out while
// closing; a sound plays when the opening run starts.
const char* const kPopupTemplate = R"(
"root" = {
	"className" = "CEntityScene"
	"m_uid" = "1"
	"m_renderTarget" = "2"
	"m_propertyController" = {
		"className" = "CPropertyController"
		"m_parentScene" = "."
		"m_timeTotal" = "0.6"
		"m_looped" = "false"
		"m_paused" = "true"
		"m_tracks" = {
			"alpha" = {
				"className" = "CPropertyTrack"
				"m_object" = "0.2"
				"m_offset" = "64"
				"m_curve" = "1 3 0 0 0.5 1 1 0"
			}
			"position" = {
				"m_object" = "0.2"
				"m_offset" = "28"
				"m_curve" = "2 3 0 0 -40 0.5 0 0 1 0 -40"
			}
		}
		"m_events" = {
			"open" = {
				"className" = "CPropertyEvent"
				"m_time" = "0.5"
				"m_event" = { "className" = "CEventAnimTarget" }
			}
			"closed" = {
				"m_time" = "1"
				"m_event" = { "className" = "CEventAnimTarget" }
			}
			"whoosh" = {
				"m_time" = "0"
				"m_object" = "."
				"m_triggerBackward" = "false"
				"m_event" = {
					"className" = "CEventSound"
					"m_soundBuffer" = "ui_whoosh"
					"m_volume" = "0.8"
				}
			}
		}
	}
}
"panel" = {
	"className" = "CEntityScene"
	"m_uid" = "2"
	"m_parent" = "0"
	"m_color" = "00ffffff"
	"m_position" = "0;-40"
}
"anchor" = {
	"className" = "CEntityScene"
	"m_uid" = "4"
	"m_parent" = "0.2"
	"m_name" = "anchor"
	"m_layer" = "10"
}
)";

struct StateRecorder : EntityEventListener, SoundEventPlayer {
  int HandleEvent(CEntity* sender, CEvent* event) override {
    senders.push_back(sender);
    classes.push_back(event->GetClassName());
    return 0;
  }
  void PlaySoundEvent(CEntity* receiver, CEvent* event) override {
    played.push_back(receiver);
    volumes.push_back(static_cast<CEventSound*>(event)->m_volume);
  }
  std::vector<CEntity*> senders, played;
  std::vector<std::string> classes;
  std::vector<float> volumes;
};

class PopupTemplateTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    state.m_listener = &recorder;
    SetSoundEventPlayer(&recorder);
  }
  void TearDown() override {
    SetSoundEventPlayer(nullptr);
    ResourceTest::TearDown();
  }
  // Steps the tree at 60 frames per second until the popup stops (at most five seconds).
  void RunUntilPaused(CPropertyController* controller) {
    for (int frame = 0; frame < 300 && !controller->m_paused; ++frame) state.Update(1.0f / 60.0f);
  }

  CEntityRoot state;
  StateRecorder recorder;
};

}  // namespace

TEST_F(PopupTemplateTest, InstancedPopupOpensAndClosesAtItsMarkersAndReportsEachEnd) {
  Write("templates/popup.dat", kPopupTemplate);
  ASSERT_EQ(LoadTemplateFile("templates/popup.dat"), 1);
  CEntity* instance = InstantiateByName("popup");
  ASSERT_NE(instance, nullptr);
  StartTree(instance);
  instance->AttachTo(&state);

  auto* popup = ObjectCast<CEntityScene>(instance);
  ASSERT_NE(popup, nullptr);
  CPropertyController* controller = popup->m_propertyController;
  ASSERT_NE(controller, nullptr);
  ASSERT_EQ(controller->m_tracks.Count(), 2u);
  ASSERT_EQ(controller->m_events.Count(), 3u);
  auto* panel = ObjectCast<CEntityScene>(popup->m_firstChild);
  ASSERT_NE(panel, nullptr);
  // References inside the controller are read from the scene that holds it.
  EXPECT_EQ(controller->m_parentScene, popup);
  EXPECT_EQ(controller->m_events[2]->m_object, popup);
  EXPECT_EQ(controller->MarkerTime(1), 0.5f);
  EXPECT_EQ(controller->MarkerTime(2), 1.0f);

  // Paused: the first frames change nothing.
  state.Update(1.0f / 60.0f);
  EXPECT_EQ(controller->time, 0.0f);
  EXPECT_EQ(panel->m_color.a, 0.0f);

  popup->SetAnimTarget(1, false);
  RunUntilPaused(controller);
  EXPECT_EQ(controller->time, 0.5f);
  EXPECT_EQ(panel->m_color.a, 1.0f);
  EXPECT_EQ(panel->m_position, Vector2(0.0f, 0.0f));
  EXPECT_EQ(recorder.classes, std::vector<std::string>{"CEventAnimEnd"});
  EXPECT_EQ(recorder.senders[0], popup);
  ASSERT_EQ(recorder.played, std::vector<CEntity*>{popup});  // the sound at time 0, once
  EXPECT_EQ(recorder.volumes[0], 0.8f);

  popup->SetAnimTarget(2, false);
  RunUntilPaused(controller);
  EXPECT_EQ(controller->time, 1.0f);
  EXPECT_EQ(panel->m_color.a, 0.0f);
  EXPECT_EQ(panel->m_position, Vector2(0.0f, -40.0f));
  EXPECT_EQ(recorder.classes, (std::vector<std::string>{"CEventAnimEnd", "CEventAnimEnd"}));

  // Back to marker 1: the sound is a forward-only event and stays silent.
  popup->SetAnimTarget(1, false);
  RunUntilPaused(controller);
  EXPECT_EQ(controller->time, 0.5f);
  EXPECT_EQ(recorder.played.size(), 1u);
  EXPECT_EQ(recorder.classes.size(), 3u);
  instance->Detach();
  delete instance;
}
