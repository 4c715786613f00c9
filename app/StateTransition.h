#pragma once

#include <cstdint>

#include "app/BackgroundLoader.h"
#include "app/GameState.h"

class FadeVisualDriver;
class StateStack;

// Changes the game's state stack: fade out, leave or cover the top state,
// unload and load (on the background loader when "fs_async" allows), enter or
// resume, fade in. Input is locked from the start of the fade-out to the end of
// the fade-in. Its own root holds the current fade visual, drawn in slot 11
// while a transition runs.
class StateTransition : public GameState {
 public:
  enum Operation : int32_t { kSwitch = 0, kPush = 1, kPop = -1 };
  enum Phase : int32_t {
    kIdle = 0,
    kRequested,
    kFadeOutStarting,
    kFadingOut,
    kFadeOutFinished,
    kLoadingStarting,
    kLoadingInBackground,
    kLoadingFinished,
    kFadeInStarting,
    kFadingIn,
    kFadeInFinished,
  };
  // Slot the fade visual is drawn in, over every screen.
  static constexpr int kFadeSlot = 11;
  // The fade visuals' templates, by visual index (UseFadeVisual); created with the transition.
  static constexpr const char* kFadeVisualNames[2] = {"intro", "black"};
  // A fade that has not reported its stop after this long (seconds of the
  // transition's clock) is taken as finished, so the game never freezes behind it.
  static constexpr float kFadeTimeout = 5.0f;

  // Makes the fade visuals "intro" (0) and "black" (1) through driver (which may
  // be null: fades then complete at once) and makes visual 0 current.
  explicit StateTransition(StateStack& stack, FadeVisualDriver* driver = nullptr);
  ~StateTransition() override;

  bool IsRunning() const { return phase != kIdle; }
  // While states are being unloaded and loaded (possibly on the worker).
  bool IsLoading() const { return phase >= kLoadingStarting && phase <= kLoadingFinished; }
  Phase CurrentPhase() const { return phase; }
  // Stores the request; the caller checks IsRunning first.
  void Request(Operation requested, GameState* requestedTarget, bool withFadeOut, bool withFadeIn);
  // Makes visual 0 ("intro") or 1 ("black") the current fade visual.
  void UseFadeVisual(int index);
  CEntity* FadeVisual() const { return fadeVisual; }
  CEntity* Visual(int index) const { return index == 0 || index == 1 ? visuals[index] : nullptr; }
  // Whether the job of the running background load has finished.
  bool BackgroundLoadDone() const { return job.done.load(std::memory_order_acquire); }
  // Waits for a running background load to end.
  void WaitForBackgroundLoad();
  // At shutdown: waits for the worker and unloads a target it loaded that never
  // reached the stack (the stack's states are taken off by the game); then idle.
  void AbandonForShutdown();
  BackgroundLoader& Loader() { return loader; }

  void Update() override;
  void Render(const DrawContext& draw) override;
  // Slot 11 is seen through a default camera at the origin.
  void SetupView(RenderContext* frame, int flags, int width, int height) override;
  int OnEvent(CEntity* source, CEvent* event) override;

 private:
  void StartFadeOut();
  void FinishFadeOut();
  void StartLoading();
  void StartBackgroundLoading();
  void PollBackgroundLoading();
  void FinishLoading();
  void StartFadeIn();
  void FinishFadeIn();
  // Starts the fade visual towards marker; false when there is nothing to play.
  bool StartFade(int marker);
  // Ends a fade that never reported its stop.
  void CheckFadeTimeout(Phase finished);
  GameState* Top() const;

  StateStack& stack;
  FadeVisualDriver* driver;
  CEntity* fadeVisual = nullptr;
  Operation operation = kSwitch;
  Phase phase = kIdle;
  bool fadeOut = false;
  bool fadeIn = false;
  GameState* leaving = nullptr;
  GameState* target = nullptr;
  BackgroundLoader loader;
  LoadJob job;
  CEntity* visuals[2] = {nullptr, nullptr};
  uint64_t loadingStartCounter = 0;
  float fadeElapsed = 0.0f;
};
