#include "app/StateTransition.h"

#include <gtest/gtest.h>

#include <memory>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/FadeVisualDriver.h"
#include "app/FrameClock.h"
#include "app/Game.h"
#include "core/ConVars.h"
#include "engine/events/Event.h"
#include "engine/scene/Entity.h"
#include "tests/support/LogCapture.h"

namespace {

// Records the calls a state receives and the thread its loads ran on. Loads may
// run on the worker, so the record is locked.
class LoggedState : public GameState {
 public:
  LoggedState(std::string name, std::vector<std::string>& calls, std::mutex& lock)
      : name(std::move(name)), calls(calls), lock(lock) {}

  void Load() override {
    loadThread = std::this_thread::get_id();
    if (loadGate) loadGate->wait();
    Record("Load");
  }
  void Unload() override {
    unloadThread = std::this_thread::get_id();
    Record("Unload");
  }
  void OnEnter() override { Record("OnEnter"); }
  void OnEntered() override { Record("OnEntered"); }
  void OnLeaveStarted() override { Record("OnLeaveStarted"); }
  void OnLeave() override { Record("OnLeave"); }
  void OnCoverStarted() override { Record("OnCoverStarted"); }
  void OnCovered() override { Record("OnCovered"); }
  void OnResume() override { Record("OnResume"); }
  void OnResumed() override { Record("OnResumed"); }
  void OnTimer(int32_t id, float) override {
    Record("OnTimer " + std::to_string(id));
    if (id == rearmId) AddTimer(id, 0.0f);
  }

  std::thread::id loadThread;
  std::thread::id unloadThread;
  std::shared_future<void>* loadGate = nullptr;
  int32_t rearmId = -1;

 private:
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> guard(lock);
    calls.push_back(name + ":" + call);
  }
  std::string name;
  std::vector<std::string>& calls;
  std::mutex& lock;
};

// Fade visuals as plain entities whose timeline the test reports stopped.
class ScriptedFadeDriver : public FadeVisualDriver {
 public:
  CEntity* CreateVisual(const char* templateName) override {
    created.push_back(templateName);
    return new CEntity();
  }
  bool PlayToMarker(CEntity*, int marker) override {
    markers.push_back(marker);
    return playable;
  }
  bool IsStoppedEvent(const CEvent* event) const override { return event == &stopped; }
  bool ReadTimes(CEntity*, float& normalizedTime, float& firstMarkerTime) override {
    normalizedTime = time;
    firstMarkerTime = kFirstMarker;
    return true;
  }

  // The visual's timeline stops at t and says so up the tree.
  void StopAt(CEntity* visual, float t) {
    time = t;
    visual->HandleEvent(visual, &stopped);
  }

  static constexpr float kFirstMarker = 0.4f;
  std::vector<std::string> created;
  std::vector<int> markers;
  bool playable = true;
  float time = 0.0f;
  CEvent stopped;
};

class StateTransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedAsync = fs_async.intValue;
    savedDt = g_frameClock.dt;
    g_frameClock.dt = 1.0f / 60.0f;
    game.Init("");
    game.SetTransition(std::make_unique<StateTransition>(game, &driver));
    g_game = &game;
    menu = AddState("menu");
    level = AddState("game");
    game.PushState(menu);
  }
  void TearDown() override {
    game.Shutdown();
    g_game = nullptr;
    fs_async.intValue = savedAsync;
    g_frameClock.dt = savedDt;
  }

  LoggedState* AddState(const char* name) {
    auto* state = new LoggedState(name, calls, callsLock);
    game.RegisterState(name, state);
    return state;
  }
  StateTransition& Transition() { return *game.Transition(); }
  // Waits for the worker's done flag (bounded, so that a broken loader fails instead of hanging).
  bool WaitForWorker() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!Transition().BackgroundLoadDone()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::yield();
    }
    return true;
  }
  // Runs a switch from "menu" to "game" with both fades through to its end.
  void RunFadedSwitch() {
    game.StateSwitch("game");
    game.Update();
    ASSERT_EQ(Transition().CurrentPhase(), StateTransition::kFadingOut);
    driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
    game.Update();
    ASSERT_TRUE(WaitForWorker());
    game.Update();
    ASSERT_EQ(Transition().CurrentPhase(), StateTransition::kFadingIn);
    driver.StopAt(Transition().FadeVisual(), 1.0f);
    game.Update();
    EXPECT_FALSE(game.TransitionRunning());
  }

  ScriptedFadeDriver driver;
  Game game;
  std::vector<std::string> calls;
  std::mutex callsLock;
  LoggedState* menu = nullptr;
  LoggedState* level = nullptr;
  int savedAsync = 1;
  float savedDt = 0.0f;
};

TEST_F(StateTransitionTest, MakesBothFadeVisualsAndShowsTheFirst) {
  EXPECT_EQ(driver.created, (std::vector<std::string>{"intro", "black"}));
  EXPECT_EQ(Transition().FadeVisual(), Transition().Visual(0));
  Transition().UseFadeVisual(1);
  EXPECT_EQ(Transition().FadeVisual(), Transition().Visual(1));
  EXPECT_EQ(Transition().Visual(1)->m_parent, &Transition().Root());
  EXPECT_EQ(Transition().Visual(0)->m_parent, nullptr);
}

TEST_F(StateTransitionTest, FadedSwitchLoadsOnTheWorker) {
  fs_async.intValue = 1;
  LogCapture log;
  RunFadedSwitch();
  EXPECT_TRUE(log.Contains("Background loading started...\n"));
  EXPECT_FALSE(log.Contains("Foreground loading started...\n"));
  EXPECT_NE(menu->unloadThread, std::this_thread::get_id());
  EXPECT_NE(level->loadThread, std::this_thread::get_id());
  EXPECT_EQ(driver.markers, (std::vector<int>{1, 2}));
  EXPECT_EQ(game.TopState(), level);
  EXPECT_EQ(game.StateCount(), 1u);
  EXPECT_EQ(game.InputLocks(), 0);
  const std::vector<std::string> expected = {"menu:OnLeaveStarted", "menu:OnLeave", "menu:Unload",
                                             "game:Load",           "game:OnEnter", "game:OnEntered"};
  EXPECT_EQ(calls, expected);
  const std::vector<std::string> phases = {"OnTransitionFadeOutStarted()\n", "OnTransitionFadeOutFinished()\n",
                                           "OnTransitionUpdateStatesStarted()\n", "OnTransitionFadeInStarted()\n",
                                           "OnTransitionFadeInFinished()\n"};
  for (const std::string& line : phases) EXPECT_EQ(log.Count(line), 1) << line;
  EXPECT_EQ(log.CountContaining("Loading finished in "), 1);
}

TEST_F(StateTransitionTest, WaitingAndForegroundLoadingModes) {
  struct Case {
    int async;
    const char* logged;
    bool onWorker;
  };
  const Case cases[] = {{2, "Background loading started...\n", true}, {0, "Foreground loading started...\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.async);
    fs_async.intValue = c.async;
    while (game.StateCount() > 0) game.PopState();
    game.PushState(menu);
    LogCapture log;
    game.StateSwitch("game");
    game.Update();
    driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
    game.Update();
    // Loading is over within the frame that started it.
    EXPECT_EQ(Transition().CurrentPhase(), StateTransition::kFadingIn);
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_EQ(level->loadThread != std::this_thread::get_id(), c.onWorker);
    driver.StopAt(Transition().FadeVisual(), 1.0f);
    game.Update();
    EXPECT_FALSE(game.TransitionRunning());
  }
}

TEST_F(StateTransitionTest, AWorkerThatCannotStartLoadsOnTheMainThread) {
  fs_async.intValue = 1;
  Transition().Loader().startThread = [](std::thread&, std::function<void()>) { return false; };
  LogCapture log;
  RunFadedSwitch();
  EXPECT_TRUE(log.Contains("CreateThread failed\n"));
  EXPECT_EQ(level->loadThread, std::this_thread::get_id());
  EXPECT_EQ(game.TopState(), level);
}

TEST_F(StateTransitionTest, DeferredActionsWaitWhileTheWorkerLoads) {
  fs_async.intValue = 1;
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  level->loadGate = &gate;
  int ran = 0;
  game.StateSwitch("game");
  game.Update();
  driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
  game.Update();
  ASSERT_EQ(Transition().CurrentPhase(), StateTransition::kLoadingInBackground);
  game.Defer([&ran] { ++ran; });
  game.Update();
  game.Update();
  EXPECT_EQ(ran, 0);
  release.set_value();
  ASSERT_TRUE(WaitForWorker());
  game.Update();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(game.DeferredCount(), 0u);
}

TEST_F(StateTransitionTest, ShutdownDuringABackgroundLoadWaitsAndUnloadsTheTarget) {
  fs_async.intValue = 1;
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  level->loadGate = &gate;
  game.StateSwitch("game");
  game.Update();
  driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
  game.Update();
  ASSERT_EQ(Transition().CurrentPhase(), StateTransition::kLoadingInBackground);
  release.set_value();
  game.Shutdown();  // joins the worker before any state is destroyed
  const std::vector<std::string> expected = {"menu:OnLeaveStarted", "menu:OnLeave", "menu:Unload", "game:Load",
                                             "game:Unload"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(game.InputLocks(), 0);
}

TEST_F(StateTransitionTest, PopEndsWithResumeThenResumed) {
  game.PushState(level);
  game.StatePop(true, true);
  game.Update();
  driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
  game.Update();
  EXPECT_EQ(calls.back(), "menu:OnResume");
  driver.StopAt(Transition().FadeVisual(), 1.0f);
  game.Update();
  const std::vector<std::string> expected = {"game:OnLeaveStarted", "game:OnLeave", "game:Unload", "menu:OnResume",
                                             "menu:OnResumed"};
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(game.FindState("game"), level);
  EXPECT_EQ(game.InputLocks(), 0);
}

TEST_F(StateTransitionTest, AFadeThatNeverStopsStillFinishes) {
  fs_async.intValue = 0;
  LogCapture log;
  game.StateSwitch("game");
  g_frameClock.dt = 1.0f / 15.0f;
  int frames = 0;
  while (game.TransitionRunning() && frames < 1000) {
    game.Update();
    ++frames;
  }
  EXPECT_FALSE(game.TransitionRunning());
  // Two fades of 5 s at 15 frames per second.
  EXPECT_GE(frames, 2 * 75);
  EXPECT_LE(frames, 2 * 76 + 2);
  EXPECT_EQ(log.CountContaining("did not stop within"), 2);
  EXPECT_EQ(game.TopState(), level);
  EXPECT_EQ(game.InputLocks(), 0);
}

TEST_F(StateTransitionTest, MissingVisualsOrTimelinesSkipTheFades) {
  driver.playable = false;
  fs_async.intValue = 0;
  game.StateSwitch("game");
  game.Update();
  EXPECT_FALSE(game.TransitionRunning());
  EXPECT_EQ(game.TopState(), level);

  Game bare;
  bare.Init("");
  bare.SetTransition(std::make_unique<StateTransition>(bare));  // no driver: no visuals at all
  auto* a = new LoggedState("a", calls, callsLock);
  bare.RegisterState("a", a);
  bare.StatePush(a, true, true);
  bare.Update();
  EXPECT_FALSE(bare.TransitionRunning());
  EXPECT_EQ(bare.TopState(), a);
  bare.Shutdown();
}

TEST_F(StateTransitionTest, StrayStopNotificationsChangeNothing) {
  driver.StopAt(Transition().FadeVisual(), ScriptedFadeDriver::kFirstMarker);
  EXPECT_EQ(Transition().CurrentPhase(), StateTransition::kIdle);
  game.StatePush(level, true, true);
  game.Update();
  // Stopped somewhere else than the cover marker: still fading out.
  driver.StopAt(Transition().FadeVisual(), 1.0f);
  EXPECT_EQ(Transition().CurrentPhase(), StateTransition::kFadingOut);
  // A stop from an entity that is not the current visual.
  driver.StopAt(Transition().Visual(1), ScriptedFadeDriver::kFirstMarker);
  EXPECT_EQ(Transition().CurrentPhase(), StateTransition::kFadingOut);
}

TEST_F(StateTransitionTest, TimersFireInDueOrderThenInsertionOrder) {
  menu->AddTimer(3, 0.5f);
  menu->AddTimer(1, 0.0f);
  menu->AddTimer(2, 0.0f);
  menu->AddTimer(4, 0.5f);
  menu->rearmId = 2;  // re-arms itself with delay 0 from OnTimer
  calls.clear();
  menu->Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"menu:OnTimer 1", "menu:OnTimer 2"}));
  calls.clear();
  menu->rearmId = -1;
  menu->Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"menu:OnTimer 2"}));
  calls.clear();
  g_frameClock.dt = 0.5f;
  menu->Update();
  EXPECT_EQ(calls, (std::vector<std::string>{"menu:OnTimer 3", "menu:OnTimer 4"}));
}

}  // namespace
