#include "app/Game.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "app/FrameClock.h"
#include "app/GameWindowListener.h"
#include "app/RenderSeam.h"
#include "app/StateTransition.h"
#include "app/SystemEvents.h"
#include "tests/support/LogCapture.h"

namespace {

// Records every call the game makes on it, as "name:call".
class RecordingState : public GameState {
 public:
  RecordingState(std::string name, std::vector<std::string>& calls, bool opaque = true, bool updateCovered = false)
      : name(std::move(name)), calls(calls), opaque(opaque), updateCovered(updateCovered) {}

  void Update() override { Record("Update"); }
  void Render(const DrawContext&) override { Record("Render"); }
  void SetupView(RenderContext*, int, int, int) override { Record("SetupView"); }
  void Load() override { Record("Load"); }
  void Unload() override { Record("Unload"); }
  void OnEnter() override { Record("OnEnter"); }
  void OnEntered() override { Record("OnEntered"); }
  void OnLeaveStarted() override { Record("OnLeaveStarted"); }
  void OnLeave() override { Record("OnLeave"); }
  void OnCoverStarted() override { Record("OnCoverStarted"); }
  void OnCovered() override { Record("OnCovered"); }
  void OnResume() override { Record("OnResume"); }
  void OnResumed() override { Record("OnResumed"); }
  void OnPointerDown(int, float x, float y) override {
    Record("OnPointerDown");
    lastX = x;
    lastY = y;
  }
  void OnPointerMove(int, float, float) override { Record("OnPointerMove"); }
  void OnPointerUp(int, float, float) override { Record("OnPointerUp"); }
  void OnPointerCancel(int) override { Record("OnPointerCancel"); }
  void OnKeyDown(int code) override { Record("OnKeyDown " + std::to_string(code)); }
  void OnKeyUp(int code) override { Record("OnKeyUp " + std::to_string(code)); }
  void OnKeyEvent(int code, int value) override {
    Record("OnKeyEvent " + std::to_string(code) + " " + std::to_string(value));
  }
  void OnTextChanged(const char* text) override { Record(std::string("OnTextChanged ") + (text ? text : "(none)")); }
  void OnTextEntered() override { Record("OnTextEntered"); }
  bool IsOpaque() override { return opaque; }
  bool UpdateWhenCovered() override { return updateCovered; }

  float lastX = 0.0f;
  float lastY = 0.0f;

 private:
  void Record(const std::string& call) { calls.push_back(name + ":" + call); }
  std::string name;
  std::vector<std::string>& calls;
  bool opaque;
  bool updateCovered;
};

// Letterboxes a 1600x900 viewport into whatever window it is given.
class FixedViewportRenderer : public FrameRenderer {
 public:
  void PrepareFrame(RenderContext*) override {}
  void ResetFrame(RenderContext*, int, int) override {}
  void SortAndMergeSlots(RenderContext*) override {}
  void GetViewportSize(const RenderContext*, float& width, float& height) const override {
    width = 1600.0f;
    height = 900.0f;
  }
  void DrawFrame(RenderContext*, int, int, int) override {}
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.Init("");
    game.SetTransition(std::make_unique<StateTransition>(game));
    g_game = &game;
  }
  void TearDown() override { g_game = nullptr; }

  RecordingState* AddState(const char* name, bool opaque = true, bool updateCovered = false) {
    auto* state = new RecordingState(name, calls, opaque, updateCovered);
    game.RegisterState(name, state);
    return state;
  }

  Game game;
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(GameTest, RegistryIsSortedAndFound) {
  RecordingState* menu = AddState("menu");
  RecordingState* black = AddState("black");
  RecordingState* game2 = AddState("game");
  AddState("Zed");
  ASSERT_EQ(game.stateRegistry.Count(), 4u);
  EXPECT_EQ(game.stateRegistry[0].name, "Zed");  // byte order: upper case first
  EXPECT_EQ(game.stateRegistry[1].name, "black");
  EXPECT_EQ(game.stateRegistry[3].name, "menu");
  EXPECT_EQ(game.FindState("menu"), menu);
  EXPECT_EQ(game.FindState("black"), black);
  EXPECT_EQ(game.FindState("game"), game2);
  EXPECT_EQ(game.FindState("gam"), nullptr);
  EXPECT_EQ(game.FindState(""), nullptr);
}

TEST_F(GameTest, PointerInputArrivesInViewCoordinates) {
  RecordingState* top = AddState("menu");
  game.PushState(top);
  // Without a viewport of its own the whole window is the view.
  game.PointerDown(0, 400.0f, 300.0f, 800, 600);
  EXPECT_FLOAT_EQ(top->lastX, 0.0f);
  EXPECT_FLOAT_EQ(top->lastY, 0.0f);
  game.PointerDown(0, 0.0f, 0.0f, 800, 600);
  EXPECT_FLOAT_EQ(top->lastX, -1.0f);
  EXPECT_FLOAT_EQ(top->lastY, 1.0f);

  FixedViewportRenderer renderer;
  game.SetFrameRenderer(&renderer, nullptr);
  // A 1920x1080 window with a 1600x900 viewport: its right edge is at x 1760.
  game.PointerDown(0, 1760.0f, 990.0f, 1920, 1080);
  EXPECT_FLOAT_EQ(top->lastX, 1.0f);
  EXPECT_FLOAT_EQ(top->lastY, -1.0f);
  game.PointerDown(0, 1920.0f, 540.0f, 1920, 1080);
  EXPECT_FLOAT_EQ(top->lastX, 1.2f);
  EXPECT_FLOAT_EQ(top->lastY, 0.0f);
  game.SetFrameRenderer(nullptr, nullptr);
}

TEST_F(GameTest, InputLockRefusesInputButNotText) {
  RecordingState* top = AddState("menu");
  game.PushState(top);
  GameWindowListener listener;
  game.LockInput();
  listener.PointerDown(0, 1, 1, 10, 10);
  listener.PointerMove(0, 1, 1, 10, 10);
  listener.PointerUp(0, 1, 1, 10, 10);
  game.PointerCancel(0);
  listener.KeyDown(65);
  listener.KeyEvent(8, 1);
  listener.KeyUp(66);
  listener.TextChanged("ab");
  listener.TextEntered();
  EXPECT_EQ(calls, (std::vector<std::string>{"menu:OnTextChanged ab", "menu:OnTextEntered"}));
  // The key table follows the keys even while the states hear nothing.
  EXPECT_TRUE(game.IsKeyDown(65));

  calls.clear();
  game.UnlockInput();
  listener.PointerDown(0, 1, 1, 10, 10);
  listener.KeyUp(65);
  listener.KeyEvent(8, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"menu:OnPointerDown", "menu:OnKeyUp 65", "menu:OnKeyEvent 8 0"}));
  EXPECT_FALSE(game.IsKeyDown(65));
  listener.KeyDown(300);  // outside the table: still forwarded, never stored
  EXPECT_EQ(calls.back(), "menu:OnKeyDown 300");
}

TEST_F(GameTest, EventsWithoutAGameAreDropped) {
  g_game = nullptr;
  LogCapture log;
  GameWindowListener listener;
  listener.KeyDown(65);
  listener.SystemEvent("Minimize");
  EXPECT_FALSE(game.IsKeyDown(65));
  EXPECT_TRUE(log.lines.empty());
  g_game = &game;
  listener.SystemEvent("Minimize");
  EXPECT_TRUE(log.Contains("Event \"System::Minimize\" = \"\" not processed\n"));
  listener.SystemEvent("Focus");
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(GameTest, OpaqueTopHidesTheStatesBelow) {
  RecordingState* menu = AddState("menu");
  RecordingState* pause = AddState("pause");
  game.PushState(menu);
  game.PushState(pause);
  game.Update();
  game.Render(nullptr, 0, 800, 600);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause:Update", "pause:SetupView", "pause:Render"}));

  calls.clear();
  Game second;
  auto* lower = new RecordingState("menu", calls, true, true);
  auto* upper = new RecordingState("pause", calls, true, false);
  second.RegisterState("menu", lower);
  second.RegisterState("pause", upper);
  second.PushState(lower);
  second.PushState(upper);
  second.Update();
  second.Render(nullptr, 0, 800, 600);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause:Update", "menu:Update", "pause:SetupView", "pause:Render"}));
}

TEST_F(GameTest, TranslucentTopLetsTheNextStateDraw) {
  RecordingState* menu = AddState("menu");
  RecordingState* popup = AddState("popup", false);
  game.PushState(menu);
  game.PushState(popup);
  game.Update();
  game.Render(nullptr, 0, 800, 600);
  // Views are set up from the lowest visible screen up, so each keeps its own camera.
  EXPECT_EQ(calls, (std::vector<std::string>{"popup:Update", "menu:Update", "menu:SetupView", "popup:SetupView",
                                             "popup:Render", "menu:Render"}));
}

TEST_F(GameTest, PushWithoutFadesCompletesInOneFrame) {
  RecordingState* menu = AddState("menu");
  RecordingState* options = AddState("options");
  game.PushState(menu);
  game.StatePush(options, false, false);
  EXPECT_TRUE(game.TransitionRunning());
  calls.clear();
  game.Update();
  EXPECT_FALSE(game.TransitionRunning());
  EXPECT_EQ(game.InputLocks(), 0);
  ASSERT_EQ(game.StateCount(), 2u);
  EXPECT_EQ(game.TopState(), options);
  const std::vector<std::string> expected = {"menu:OnPointerCancel", "menu:OnCoverStarted", "menu:OnCovered",
                                             "options:Load",         "options:OnEnter",     "options:OnEntered",
                                             "options:Update"};
  EXPECT_EQ(calls, expected);

  calls.clear();
  game.StatePop(false, false);
  game.Update();
  EXPECT_EQ(game.TopState(), menu);
  EXPECT_NE(game.FindState("options"), nullptr);  // popped, still registered
  const std::vector<std::string> popped = {
      "options:OnPointerCancel", "options:OnLeaveStarted", "options:OnLeave", "options:Unload",
      "menu:OnResume",           "menu:OnResumed",         "menu:Update"};
  EXPECT_EQ(calls, popped);
}

TEST_F(GameTest, RequestsDuringATransitionAreRefused) {
  RecordingState* menu = AddState("menu");
  game.PushState(menu);
  LogCapture log;
  game.StatePush(menu, true, true);
  game.StatePush(menu, true, true);
  game.StatePop(true, true);
  game.StateSwitch("menu");
  EXPECT_TRUE(log.Contains("Game::StatePush ignored - Transition already in progress!\n"));
  EXPECT_TRUE(log.Contains("Game::StatePop ignored - Transition already in progress!\n"));
  EXPECT_TRUE(log.Contains("Game::StateSwitch ignored - Transition already in progress!\n"));
  game.Update();
  game.StateSwitch("nowhere");
  EXPECT_FALSE(game.TransitionRunning());
}

TEST_F(GameTest, ShutdownLeavesTheStackFromTheTop) {
  RecordingState* menu = AddState("menu");
  RecordingState* pause = AddState("pause");
  game.PushState(menu);
  game.PushState(pause);
  game.Shutdown();
  EXPECT_EQ(calls, (std::vector<std::string>{"pause:OnLeaveStarted", "pause:OnLeave", "pause:Unload",
                                             "menu:OnLeaveStarted", "menu:OnLeave", "menu:Unload"}));
  EXPECT_EQ(game.stateRegistry.Count(), 0u);
  EXPECT_EQ(game.Transition(), nullptr);
}

TEST(GameStateTest, TimersFireInDueOrderAndAddOrder) {
  struct TimerState : GameState {
    void OnTimer(int32_t id, float) override { fired.push_back(id); }
    std::vector<int32_t> fired;
  } state;
  state.AddTimer(1, 0.05f);
  state.AddTimer(2, 0.0f);
  state.AddTimer(3, 0.05f);
  state.AddTimer(4, 0.0f);
  state.AddTimer(5, 10.0f);
  g_frameClock.dt = 0.01f;
  state.Update();
  EXPECT_EQ(state.fired, (std::vector<int32_t>{2, 4}));
  for (int i = 0; i < 5; ++i) state.Update();
  EXPECT_EQ(state.fired, (std::vector<int32_t>{2, 4, 1, 3}));
}
