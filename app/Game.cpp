#include "app/Game.h"

#include <cstring>

#include "app/RenderSeam.h"
#include "app/StateTransition.h"
#include "core/LogSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformDescription.h"

Game* g_game = nullptr;

Game::Game() = default;

Game::~Game() {
  transition.reset();
  for (RegisteredState& entry : stateRegistry) delete entry.state;
}

void Game::Init(const char* /*commandLine*/) {
  const PlatformDescription& platform = ThisPlatform();
  Log(kLogGame, kLogInfo, "Game %s: Init...\n", "Voidglide");
  Log(kLogGame, kLogInfo, "... target: %s\n", platform.name);
  Log(kLogGame, kLogInfo, "... platform: %s\n", platform.name);
  Log(kLogGame, kLogInfo, "... build: %s\n", "Final");
  Log(kLogGame, kLogInfo, "... timestamp: %s\n", __DATE__ " " __TIME__);
  memset(keyDown, 0, sizeof(keyDown));
  transition.reset();
  inputLock = 0;
  quit = false;
  if (frameRenderer) frameRenderer->PrepareFrame(frame);
}

void Game::Shutdown() {
  Log(kLogGame, kLogInfo, "Game %s: Shutdown...\n", "Voidglide");
  // A background load still running would use states about to be destroyed.
  if (transition) transition->AbandonForShutdown();
  deferredActions.clear();
  for (uint32_t i = stateStack.Count(); i-- > 0;) {
    GameState* state = stateStack[i];
    state->OnLeaveStarted();
    state->OnLeave();
    state->Unload();
  }
  stateStack.Clear();
  for (RegisteredState& entry : stateRegistry) delete entry.state;
  stateRegistry.Clear();
  transition.reset();
}

void Game::SetTransition(std::unique_ptr<StateTransition> stateTransition) { transition = std::move(stateTransition); }

void Game::PopState() {
  if (!stateStack.Empty()) stateStack.RemoveAt(stateStack.Count() - 1);
}

void Game::Update() {
  if (transition) transition->Update();
  RunDeferredActions();
  bool covered = false;
  for (uint32_t i = stateStack.Count(); i-- > 0;) {
    GameState* state = stateStack[i];
    if (!covered || state->UpdateWhenCovered()) state->Update();
    if (!covered && state->IsOpaque()) covered = true;
  }
}

void Game::Defer(std::function<void()> action) {
  if (action) deferredActions.push_back(std::move(action));
}

void Game::RunDeferredActions() {
  if (deferredActions.empty() || (transition && transition->IsLoading())) return;
  std::vector<std::function<void()>> due;
  due.swap(deferredActions);
  for (std::function<void()>& action : due) action();
}

void Game::KeyEvent(int code, int value) {
  if (inputLock > 0) return;
  if (GameState* top = TopState()) top->OnKeyEvent(code, value);
}

void Game::ToViewCoordinates(float x, float y, int windowWidth, int windowHeight, float& vx, float& vy) const {
  float viewportWidth = static_cast<float>(windowWidth);
  float viewportHeight = static_cast<float>(windowHeight);
  if (frameRenderer) frameRenderer->GetViewportSize(frame, viewportWidth, viewportHeight);
  vx = viewportWidth > 0.0f ? (x - windowWidth * 0.5f) / (viewportWidth * 0.5f) : 0.0f;
  vy = viewportHeight > 0.0f ? (windowHeight * 0.5f - y) / (viewportHeight * 0.5f) : 0.0f;
}

void Game::ForwardPointer(void (GameState::*handler)(int, float, float), int pointerId, float x, float y,
                          int windowWidth, int windowHeight) {
  GameState* top = TopState();
  if (inputLock >= 1 || !top) return;
  float vx, vy;
  ToViewCoordinates(x, y, windowWidth, windowHeight, vx, vy);
  (top->*handler)(pointerId, vx, vy);
}

void Game::PointerDown(int pointerId, float x, float y, int windowWidth, int windowHeight) {
  ForwardPointer(&GameState::OnPointerDown, pointerId, x, y, windowWidth, windowHeight);
}

void Game::PointerMove(int pointerId, float x, float y, int windowWidth, int windowHeight) {
  ForwardPointer(&GameState::OnPointerMove, pointerId, x, y, windowWidth, windowHeight);
}

void Game::PointerUp(int pointerId, float x, float y, int windowWidth, int windowHeight) {
  ForwardPointer(&GameState::OnPointerUp, pointerId, x, y, windowWidth, windowHeight);
}

void Game::PointerCancel(int pointerId) {
  if (inputLock > 0) return;
  if (GameState* top = TopState()) top->OnPointerCancel(pointerId);
}

void Game::KeyDown(int keyCode) {
  if (keyCode >= 0 && keyCode < 256) keyDown[keyCode] = 1;
  if (inputLock > 0) return;
  if (GameState* top = TopState()) top->OnKeyDown(keyCode);
}

void Game::KeyUp(int keyCode) {
  ReleaseKey(keyCode);
  if (inputLock > 0) return;
  if (GameState* top = TopState()) top->OnKeyUp(keyCode);
}

void Game::ReleaseKey(int keyCode) {
  if (keyCode >= 0 && keyCode < 256) keyDown[keyCode] = 0;
}

void Game::TextChanged(const char* text) {
  if (GameState* top = TopState()) top->OnTextChanged(text);
}

void Game::TextEntered() {
  if (GameState* top = TopState()) top->OnTextEntered();
}

void Game::Render(RenderContext* frameToFill, int flags, int width, int height) {
  // 1. Default window-sized views in every slot.
  if (frameRenderer) frameRenderer->ResetFrame(frameToFill, width, height);
  // 2. Views: the transition first, then the visible states from the lowest
  // (the first opaque one from the top) up, so that each screen's camera holds
  // the slots it draws in over those of the screens below it.
  if (transition) transition->SetupView(frameToFill, flags, width, height);
  uint32_t lowestVisible = 0;
  for (uint32_t i = stateStack.Count(); i-- > 0;) {
    lowestVisible = i;
    if (stateStack[i]->IsOpaque()) break;
  }
  for (uint32_t i = lowestVisible; i < stateStack.Count(); ++i)
    stateStack[i]->SetupView(frameToFill, flags, width, height);
  // 3. Draw lists in the same order.
  const DrawContext draw = frameRenderer ? frameRenderer->DrawInto(frameToFill) : DrawContext{nullptr, frameToFill};
  if (transition) transition->Render(draw);
  for (uint32_t i = stateStack.Count(); i-- > 0;) {
    stateStack[i]->Render(draw);
    if (stateStack[i]->IsOpaque()) break;
  }
  // 4. Sort and merge the slots' draw lists.
  if (frameRenderer) frameRenderer->SortAndMergeSlots(frameToFill);
}

bool Game::OnSystemEvent(const char* category, const char* name, const char* /*value*/) {
  if (!category || strcmp(category, "System") != 0 || !name) return false;
  if (strcmp(name, "EnableLogs") == 0) {
    LogSystem::Instance().EnableFileLog(kLogDebug);
    return true;
  }
  // Focus changes fade music and sound once the audio services are connected.
  return strcmp(name, "Focus") == 0 || strcmp(name, "FocusLost") == 0;
}

void Game::RegisterState(const char* name, GameState* state) {
  uint32_t index = 0;
  while (index < stateRegistry.Count() && strcmp(stateRegistry[index].name.c_str(), name) < 0) ++index;
  if (index < stateRegistry.Count() && stateRegistry[index].name == name) {
    Log(kLogGame, kLogWarning, "Game::RegisterState: state \"%s\" already registered\n", name);
    delete state;
    return;
  }
  stateRegistry.Insert(index, RegisteredState{name, state});
}

GameState* Game::FindState(const char* name) const {
  uint32_t low = 0, high = stateRegistry.Count();
  while (low < high) {
    const uint32_t middle = (low + high) / 2;
    const int order = strcmp(stateRegistry[middle].name.c_str(), name);
    if (order == 0) return stateRegistry[middle].state;
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return nullptr;
}

bool Game::TransitionRunning() const { return transition && transition->IsRunning(); }

void Game::StatePush(GameState* state, bool fadeOut, bool fadeIn) {
  if (TransitionRunning()) {
    Log(kLogGame, kLogWarning, "Game::StatePush ignored - Transition already in progress!\n");
    return;
  }
  if (!transition) {
    Log(kLogGame, kLogWarning, "Game: no state transition yet, request dropped\n");
    return;
  }
  transition->Request(StateTransition::kPush, state, fadeOut, fadeIn);
}

void Game::StatePop(bool fadeOut, bool fadeIn) {
  if (TransitionRunning()) {
    Log(kLogGame, kLogWarning, "Game::StatePop ignored - Transition already in progress!\n");
    return;
  }
  if (!transition) {
    Log(kLogGame, kLogWarning, "Game: no state transition yet, request dropped\n");
    return;
  }
  transition->Request(StateTransition::kPop, nullptr, fadeOut, fadeIn);
}

void Game::StateSwitch(const char* name) {
  if (TransitionRunning()) {
    Log(kLogGame, kLogWarning, "Game::StateSwitch ignored - Transition already in progress!\n");
    return;
  }
  GameState* state = FindState(name);
  if (!state) {
    Log(kLogGame, kLogWarning, "Game::StateSwitch: no state \"%s\"\n", name);
    return;
  }
  if (!transition) {
    Log(kLogGame, kLogWarning, "Game: no state transition yet, request dropped\n");
    return;
  }
  transition->Request(StateTransition::kSwitch, state, true, true);
}

void Game::DrawFrame(Platform& platform, int width, int height) {
  platform.ClearColorBuffer(0.0f, 0.0f, 0.0f, 1.0f);
  viewWidth = static_cast<float>(width);
  viewHeight = static_cast<float>(height);
  Render(frame, 0, width, height);
  if (frameRenderer) frameRenderer->DrawFrame(frame, 0, width, height);
}
