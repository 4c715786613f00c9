#include "app/SceneFadeDriver.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "app/FrameClock.h"
#include "app/Game.h"
#include "app/StateTransition.h"
#include "core/ConVars.h"
#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/StageClasses.h"
#include "engine/ui/UiClasses.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"

namespace {

// A fade visual of 0.5 s covering the screen at 0.4 (0.2 s) and revealing it by 1.0.
const char* const kFadeTemplate =
    "\"root\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"1\"\n"
    "  \"m_propertyController\" = { \"className\" = \"CPropertyController\" \"m_parentScene\" = \".\"\n"
    "    \"m_timeTotal\" = \"0.5\" \"m_looped\" = \"false\" \"m_paused\" = \"true\"\n"
    "    \"m_events\" = { \"covered\" = { \"className\" = \"CPropertyEvent\" \"m_time\" = \"0.4\"\n"
    "      \"m_event\" = { \"className\" = \"CEventAnimTarget\" } } } } }\n";

class SceneFadeDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(),
                            SceneClassProviders(), AnimationClassProviders(), StageClassProviders(),
                            ShapeClassProviders(), UiClassProviders()});
    savedAsync = fs_async.intValue;
    savedDt = g_frameClock.dt;
    files.AddResourcePath(data.Path().c_str());
    ResourceRegistry::Instance().SetFileSystem(&files);
    ResourceRegistry::Instance().Start();
  }
  void TearDown() override {
    ResourceRegistry::Instance().Shutdown();
    ResourceRegistry::Instance().SetFileSystem(nullptr);
    files.Shutdown();
    fs_async.intValue = savedAsync;
    g_frameClock.dt = savedDt;
  }
  void AddTemplate(const std::string& name, const char* text) {
    data.Write("templates/" + name + ".dat", text);
    LoadTemplateFile(("templates/" + name + ".dat").c_str());
  }
  // Frames until the running transition ends, at most limit.
  static int RunTransition(Game& game, int limit) {
    int frames = 0;
    while (game.TransitionRunning() && frames < limit) {
      game.Update();
      ++frames;
    }
    return frames;
  }

  TempFolder data;
  FileSystem files;
  int savedAsync = 1;
  float savedDt = 0.0f;
};

TEST_F(SceneFadeDriverTest, FadesRunOnTheVisualsTimelineBothWays) {
  AddTemplate("intro", kFadeTemplate);
  AddTemplate("black", kFadeTemplate);
  fs_async.intValue = 0;
  g_frameClock.dt = 1.0f / 60.0f;
  LogCapture log;
  {
    SceneFadeDriver driver;
    Game game;
    game.Init("");
    game.SetTransition(std::make_unique<StateTransition>(game, &driver));
    ASSERT_NE(game.Transition()->Visual(0), nullptr);
    ASSERT_NE(game.Transition()->Visual(1), nullptr);
    game.RegisterState("a", new GameState());
    game.RegisterState("b", new GameState());
    // The first fade-out runs forward to the cover marker (0.2 s), later ones
    // backward from the end (0.3 s); every fade-in reveals in 0.3 s.
    struct Switch {
      const char* name;
      int expectedFrames;
    };
    for (const Switch& step : {Switch{"a", 30}, Switch{"b", 36}, Switch{"a", 36}}) {
      const char* name = step.name;
      SCOPED_TRACE(name);
      game.StateSwitch(name);
      const int frames = RunTransition(game, 600);
      EXPECT_FALSE(game.TransitionRunning());
      EXPECT_GE(frames, step.expectedFrames - 2);
      EXPECT_LE(frames, step.expectedFrames + 3);
      EXPECT_EQ(game.TopState(), game.FindState(name));
    }
    EXPECT_EQ(log.CountContaining("did not stop within"), 0);
    game.Shutdown();
  }
}

TEST_F(SceneFadeDriverTest, AVisualWithoutATimelineSkipsItsFades) {
  AddTemplate("intro", "\"root\" = { \"className\" = \"CEntityScene\" }\n");
  LogCapture log;
  SceneFadeDriver driver;
  Game game;
  game.Init("");
  game.SetTransition(std::make_unique<StateTransition>(game, &driver));
  EXPECT_EQ(game.Transition()->Visual(1), nullptr);
  EXPECT_TRUE(log.Contains("StateTransition: fade visual 'black' missing\n"));
  fs_async.intValue = 0;
  game.RegisterState("a", new GameState());
  game.StateSwitch("a");
  game.Update();
  EXPECT_FALSE(game.TransitionRunning());
  game.Shutdown();
}

}  // namespace
