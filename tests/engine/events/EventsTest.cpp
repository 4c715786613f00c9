/*
 * Checks how events travel through an entity tree and that event and scene classes are registered.
 * The fixture nests a button six entities below a root, and one recorder serves as both the root's
 * listener and the sound player. Script and camera events climb from the button to that listener,
 * while sound events end at the entity that first handles them and go to the player.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/reflection/ClassOrder.h"
#include "engine/events/CameraEvents.h"
#include "engine/events/EventScript.h"
#include "engine/events/SoundEvents.h"
#include "engine/scene/EntityRoot.h"
#include "engine/scene/SceneSeams.h"
#include "engine/stage/EntityScene.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

struct Recorder : EntityEventListener, SoundEventPlayer {
  int HandleEvent(CEntity* sender, CEvent* event) override {
    senders.push_back(sender);
    events.push_back(event);
    // The 3 tells the listener's answer, handed back through the tree, from the 0 that sound
    // events return.
    return 3;
  }
  void PlaySoundEvent(CEntity* receiver, CEvent*) override { played.push_back(receiver); }
  std::vector<CEntity*> senders, played;
  std::vector<CEvent*> events;
};

class EventsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    SetSoundEventPlayer(&recorder);
    top = Add<CEntityRoot>(nullptr);
    top->m_listener = &recorder;
    CEntity* parent = top;
    // Odd depths add a scene and even ones a plain entity, so the button's direct parent, made at
    // depth 5, is a scene.
    for (int depth = 0; depth < 6; ++depth) parent = depth % 2 ? Add<CEntityScene>(parent) : Add<CEntity>(parent);
    button = Add<CEntityRenderable>(parent, "play");
  }
  void TearDown() override {
    // The player is unset here because the recorder is destroyed with the fixture.
    SetSoundEventPlayer(nullptr);
    SceneTest::TearDown();
  }

  Recorder recorder;
  CEntityRoot* top = nullptr;
  CEntity* button = nullptr;
};

}  // namespace

TEST_F(EventsTest, ScriptFromADeepButtonReachesTheStateUnchanged) {
  CEventScript command;
  command.m_script.Set("play");
  EXPECT_EQ(button->HandleEvent(button, &command), 3);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0], &command);
  EXPECT_EQ(recorder.senders[0], button);
  EXPECT_STREQ(command.m_script.Get(), "play");

  CEventCameraAnim camera;
  camera.m_animId = 12;
  EXPECT_EQ(button->HandleEvent(button, &camera), 3);
  EXPECT_EQ(recorder.events.back(), &camera);
  EXPECT_EQ(camera.m_animId, 12u);
}

TEST_F(EventsTest, SoundEventsStopAtTheFirstReceiverEvenWithoutABuffer) {
  CEventSound sound;
  CEventSoundSet soundSet;
  EXPECT_FALSE(sound.m_soundBuffer);
  EXPECT_EQ(button->HandleEvent(button, &sound), 0);
  // The sender is still the button, but the player must be given the entity whose handler was
  // called.
  EXPECT_EQ(button->m_parent->HandleEvent(button, &soundSet), 0);
  EXPECT_TRUE(recorder.events.empty());  // nothing bubbled to the state
  EXPECT_EQ(recorder.played, (std::vector<CEntity*>{button, button->m_parent}));
}

TEST_F(EventsTest, EveryProvidedClassIsRegisteredUnderItsListedParent) {
  for (const ClassProviderList provided : {EventClassProviders(), SceneClassProviders()})
    for (uint32_t i = 0; i < provided.count; ++i) {
      const char* name = provided.providers[i].name;
      SCOPED_TRACE(name);
      const ClassDescriptor* descriptor = MetaMgr::Instance().FindClass(name);
      // Compares addresses: the registry must hold the very descriptor the provider returns, not
      // another one of the same name.
      ASSERT_EQ(descriptor, &provided.providers[i].descriptor());
      const char* parent = provided.providers[i].parent;
      ASSERT_NE(parent, nullptr);
      ASSERT_NE(descriptor->GetParent(), nullptr);
      EXPECT_STREQ(descriptor->GetParent()->GetName(), parent);
    }
}
