#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameState.h"
#include "app/StateStack.h"
#include "core/GrowableArray.h"

class ConfigSource;
class FrameRenderer;
class Platform;
struct RenderContext;
class StateTransition;

// The application: the registered states, the state stack, the transition, the
// held-key table and the input lock. Exactly one exists while the game runs,
// reachable through g_game. The stack and the lock change only through the
// StateStack interface, which the transition drives.
class Game : public StateStack {
 public:
  struct RegisteredState {
    std::string name;
    GameState* state = nullptr;
  };

  static constexpr int kRenderSlotCount = 12;

  Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game() override;

  // Logs the banner, clears the key table, counters and flags and prepares the frame.
  virtual void Init(const char* commandLine);
  // Takes every state on the stack off (top first), then destroys the states and the transition.
  virtual void Shutdown();
  virtual void Update();
  virtual void KeyEvent(int code, int value);
  // Pointer positions are window pixels, origin top left; they reach the top
  // state in view coordinates.
  virtual void PointerDown(int pointerId, float x, float y, int windowWidth, int windowHeight);
  virtual void PointerMove(int pointerId, float x, float y, int windowWidth, int windowHeight);
  virtual void PointerUp(int pointerId, float x, float y, int windowWidth, int windowHeight);
  virtual void PointerCancel(int pointerId);
  virtual void KeyDown(int keyCode);
  virtual void KeyUp(int keyCode);
  // Typed text passes even while the input is locked.
  virtual void TextChanged(const char* text);
  virtual void TextEntered();
  // Sets up the views and records the visible states into frame (null: views only).
  virtual void Render(RenderContext* frame, int flags, int width, int height);
  // Returns true when handled.
  virtual bool OnSystemEvent(const char* category, const char* name, const char* value);

  // Takes ownership of the state; the registry stays sorted by name (byte order).
  void RegisterState(const char* name, GameState* state);
  GameState* FindState(const char* name) const;
  void StatePush(GameState* state, bool fadeOut, bool fadeIn);
  void StatePop(bool fadeOut, bool fadeIn);
  void StateSwitch(const char* name);

  // The key release of a key whose key-up went out with its typed character.
  void ReleaseKey(int keyCode);
  bool IsKeyDown(int keyCode) const { return keyCode >= 0 && keyCode < 256 && keyDown[keyCode] != 0; }

  // Clears to black, stores the view size and draws the states and the frame.
  void DrawFrame(Platform& platform, int width, int height);

  // Connects the render system; both may stay null.
  void SetFrameRenderer(FrameRenderer* renderer, RenderContext* gameFrame) {
    frameRenderer = renderer;
    frame = gameFrame;
  }
  // Queues work that must not run while a transition loads states (the worker may
  // be inside a state's Load or Unload then). Runs in Update, in queue order,
  // while no transition is loading; work queued by queued work runs a frame later.
  void Defer(std::function<void()> action);
  uint32_t DeferredCount() const { return static_cast<uint32_t>(deferredActions.size()); }
  bool TransitionRunning() const;
  // The transition that changes the stack; the game owns it (null until set).
  void SetTransition(std::unique_ptr<StateTransition> stateTransition);
  StateTransition* Transition() const { return transition.get(); }

  GameState* TopState() const override { return stateStack.Empty() ? nullptr : stateStack[stateStack.Count() - 1]; }
  uint32_t StateCount() const override { return stateStack.Count(); }
  void PushState(GameState* state) override { stateStack.Append(state); }
  void PopState() override;
  void LockInput() override { ++inputLock; }
  void UnlockInput() override { --inputLock; }
  int32_t InputLocks() const override { return inputLock; }

  GrowableArray<RegisteredState> stateRegistry;
  uint8_t keyDown[256] = {};
  bool quit = false;
  RenderContext* frame = nullptr;
  float viewWidth = 0.0f;
  float viewHeight = 0.0f;
  // The configuration the free GetConfigInt/GetConfigString/SetConfigInt reach; may stay null.
  ConfigSource* configSource = nullptr;

 protected:
  void RunDeferredActions();
  void ToViewCoordinates(float x, float y, int windowWidth, int windowHeight, float& vx, float& vy) const;
  // Passes a pointer event in view coordinates to the top state, unless a transition holds the input lock.
  void ForwardPointer(void (GameState::*handler)(int, float, float), int pointerId, float x, float y, int windowWidth,
                      int windowHeight);

  FrameRenderer* frameRenderer = nullptr;
  std::vector<std::function<void()>> deferredActions;

 private:
  GrowableArray<GameState*> stateStack;
  std::unique_ptr<StateTransition> transition;
  int32_t inputLock = 0;
};

// The one game object; set after construction and cleared after destruction.
extern Game* g_game;
