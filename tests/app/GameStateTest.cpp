#include "app/GameState.h"

#include <gtest/gtest.h>

#include "app/FrameClock.h"
#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/EventClasses.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/EntityScene.h"
#include "engine/stage/StageClasses.h"

namespace {

class GameStateRemovalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesInOrder({CoreClassProviders(), EventClassProviders(), SceneClassProviders(),
                            AnimationClassProviders(), StageClassProviders(), ShapeClassProviders()});
    g_frameClock.dt = 1.0f / 60.0f;
  }
  CEntityScene* Scene(CEntity* parent, bool withTimeline) {
    auto* scene = new CEntityScene();
    if (withTimeline) {
      scene->m_propertyController = new CPropertyController();
      scene->m_propertyController->m_looped = false;
      scene->m_propertyController->m_timeTotal = 0.1f;
    }
    scene->AttachTo(parent);
    return scene;
  }
  GameState state;
};

TEST_F(GameStateRemovalTest, OneShotScenesGoOnceTheirTimelinePauses) {
  CEntityScene* shot = Scene(&state.Root(), true);
  shot->m_propertyController->SetTarget(1.0f, false);  // plays for 0.1 s, then pauses
  CEntityScene* plain = Scene(&state.Root(), false);
  state.RemoveWhenAnimationEnds(shot);
  state.RemoveWhenAnimationEnds(plain);
  state.Update();
  // Without a timeline there is nothing to wait for.
  EXPECT_EQ(state.Root().m_firstChild, shot);
  EXPECT_EQ(shot->m_nextSibling, nullptr);
  for (int frame = 0; frame < 10 && state.Root().m_firstChild; ++frame) state.Update();
  EXPECT_EQ(state.Root().m_firstChild, nullptr);
}

TEST_F(GameStateRemovalTest, NestedAndRepeatedRemovalsDestroyEachEntityOnce) {
  CEntityScene* outer = Scene(&state.Root(), false);
  CEntityScene* inner = Scene(outer, true);
  inner->m_propertyController->SetTarget(1.0f, false);
  CEntityScene* other = Scene(&state.Root(), false);
  state.RemoveWhenAnimationEnds(inner);  // still playing when its parent goes
  state.RemoveEntity(inner);
  state.RemoveEntity(outer);
  state.RemoveEntity(outer);
  state.Update();
  EXPECT_EQ(state.Root().m_firstChild, other);
  for (int frame = 0; frame < 10; ++frame) state.Update();  // the waiting entry went with it
  EXPECT_EQ(state.Root().m_firstChild, other);
}

}  // namespace
