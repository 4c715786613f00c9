#include "game/IntroState.h"

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <string>
#include <thread>

#include "app/FrameClock.h"
#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "app/StateTransition.h"
#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/EventClasses.h"
#include "engine/platform/KeyCodes.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/EntityScene.h"
#include "engine/stage/StageClasses.h"
#include "tests/support/LogCapture.h"

namespace {

// "intro_game" is a scene whose timeline plays once over lengthSeconds and
// notifies the scene itself at its end, as the data's intro does.
class OneShotTemplates : public SceneTemplateSource {
 public:
  void Load(const char*) override {}
  void Unload(const char*) override {}
  void Upload(const char*) override {}
  void Unupload(const char*) override {}
  CEntity* Instantiate(const char* name) override {
    if (std::string(name) != "intro_game") return nullptr;
    auto* scene = new CEntityScene();
    auto* timeline = new CPropertyController();
    timeline->m_timeTotal = lengthSeconds;
    timeline->m_looped = false;
    timeline->m_parentScene = scene;
    scene->m_propertyController = timeline;
    return scene;
  }
  float lengthSeconds = 1.0f;
};

class IntroStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(),
                            SceneClassProviders(), AnimationClassProviders(), StageClassProviders(),
                            ShapeClassProviders()});
    game.Init("");
    game.SetTransition(std::make_unique<StateTransition>(game));
    g_game = &game;
    intro = new IntroState(game, "intro_game", &templates);
    game.RegisterState("intro", intro);
    game.RegisterState("menu", menu = new GameState());
    g_frameClock.dt = 0.1f;
  }
  void TearDown() override {
    game.Shutdown();
    g_game = nullptr;
  }
  // Puts states on the stack directly, as the start does with "black".
  void Place(GameState* state) {
    game.PushState(state);
    state->Load();
    state->OnEnter();
    state->OnEntered();
  }
  void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) game.Update();
  }
  // Runs frames until the running transition ends (the switch loads on the worker).
  bool FinishTransition() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game.TransitionRunning()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game.Update();
      std::this_thread::yield();
    }
    return true;
  }

  OneShotTemplates templates;
  Game game;
  IntroState* intro = nullptr;
  GameState* menu = nullptr;
};

}  // namespace

TEST_F(IntroStateTest, AloneItSwitchesToTheMenuWhenItsSceneEnds) {
  Place(intro);
  ASSERT_NE(intro->Instance(), nullptr);
  RunFrames(5);  // half of the scene
  EXPECT_EQ(game.TopState(), intro);
  EXPECT_FALSE(game.TransitionRunning());
  RunFrames(20);
  EXPECT_TRUE(FinishTransition());
  ASSERT_EQ(game.StateCount(), 1u);
  EXPECT_EQ(game.TopState(), menu);
  EXPECT_EQ(intro->Instance(), nullptr);
}

TEST_F(IntroStateTest, EscapeLeavesAtOnceAloneOrOverTheMenu) {
  templates.lengthSeconds = 100.0f;
  Place(intro);
  RunFrames(2);
  game.KeyDown(kKeyA);
  RunFrames(2);
  EXPECT_EQ(game.TopState(), intro);
  game.KeyDown(kKeyEscape);
  EXPECT_TRUE(FinishTransition());
  ASSERT_EQ(game.StateCount(), 1u);
  EXPECT_EQ(game.TopState(), menu);

  // Opened from the title page it sits over the menu and pops itself.
  game.StatePush(intro, true, true);
  EXPECT_TRUE(FinishTransition());
  ASSERT_EQ(game.StateCount(), 2u);
  EXPECT_EQ(game.TopState(), intro);
  game.KeyDown(kKeyEscape);
  EXPECT_TRUE(FinishTransition());
  ASSERT_EQ(game.StateCount(), 1u);
  EXPECT_EQ(game.TopState(), menu);
}

TEST_F(IntroStateTest, SceneEndingDuringATransitionLeavesWhenItIsOver) {
  templates.lengthSeconds = 0.05f;
  Place(intro);
  // A transition that has not run yet stands for the fade into the intro.
  game.Transition()->Request(StateTransition::kPush, nullptr, false, false);
  ASSERT_TRUE(game.TransitionRunning());
  LogCapture log;
  intro->Update();
  EXPECT_TRUE(intro->LeavePending());
  EXPECT_EQ(game.TopState(), intro);
  RunFrames(3);
  EXPECT_TRUE(FinishTransition());
  EXPECT_FALSE(intro->LeavePending());
  ASSERT_EQ(game.StateCount(), 1u);
  EXPECT_EQ(game.TopState(), menu);
  EXPECT_FALSE(log.Contains("ignored"));
}
