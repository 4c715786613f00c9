#include "app/StateTransition.h"

#include "app/FadeVisualDriver.h"
#include "app/FrameClock.h"
#include "app/StateStack.h"
#include "core/BaseSystem.h"
#include "core/ConVars.h"
#include "core/LogSystem.h"
#include "engine/render/DrawContext.h"

StateTransition::StateTransition(StateStack& stack, FadeVisualDriver* driver) : stack(stack), driver(driver) {
  if (driver) {
    visuals[0] = driver->CreateVisual(kFadeVisualNames[0]);
    visuals[1] = driver->CreateVisual(kFadeVisualNames[1]);
  }
  UseFadeVisual(0);
}

StateTransition::~StateTransition() {
  WaitForBackgroundLoad();
  // The current visual is destroyed with the root; the other one is not attached.
  for (CEntity*& visual : visuals) {
    if (visual && visual != fadeVisual) delete visual;
    visual = nullptr;
  }
}

void StateTransition::WaitForBackgroundLoad() { loader.Join(); }

void StateTransition::AbandonForShutdown() {
  WaitForBackgroundLoad();
  if (phase == kLoadingInBackground && target) target->Unload();
  if (phase >= kFadeOutStarting) stack.UnlockInput();
  phase = kIdle;
}

void StateTransition::Request(Operation requested, GameState* requestedTarget, bool withFadeOut, bool withFadeIn) {
  operation = requested;
  target = requestedTarget;
  fadeOut = withFadeOut;
  fadeIn = withFadeIn;
  leaving = nullptr;
  phase = kRequested;
}

void StateTransition::UseFadeVisual(int index) {
  if (index != 0 && index != 1) {
    Log(kLogGame, kLogWarning, "StateTransition: no fade visual %d\n", index);
    return;
  }
  if (fadeVisual && fadeVisual->m_parent == &root) fadeVisual->Detach();
  fadeVisual = visuals[index];
  if (fadeVisual) fadeVisual->AttachTo(&root);
}

GameState* StateTransition::Top() const { return stack.TopState(); }

void StateTransition::Update() {
  // Several phases may pass within one frame; the checks run in this order.
  if (phase == kRequested) phase = kFadeOutStarting;
  if (phase == kFadeOutStarting) StartFadeOut();
  if (phase == kFadingOut) CheckFadeTimeout(kFadeOutFinished);
  if (phase == kFadeOutFinished) FinishFadeOut();
  if (phase == kLoadingStarting) StartLoading();
  if (phase == kLoadingInBackground) PollBackgroundLoading();
  if (phase == kLoadingFinished) FinishLoading();
  if (phase == kFadeInStarting) StartFadeIn();
  if (phase == kFadingIn) CheckFadeTimeout(kFadeInFinished);
  if (phase == kFadeInFinished) FinishFadeIn();
  // The transition's own timers and the fade visual's tree.
  GameState::Update();
}

void StateTransition::StartFadeOut() {
  stack.LockInput();
  if (stack.InputLocks() == 1) {
    if (GameState* top = Top()) top->OnPointerCancel(0);
  }
  if (GameState* top = Top()) {
    if (operation == kPush)
      top->OnCoverStarted();
    else
      top->OnLeaveStarted();
  }
  Log(kLogGame, kLogVerbose, "OnTransitionFadeOutStarted()\n");
  phase = fadeOut && StartFade(1) ? kFadingOut : kFadeOutFinished;
}

void StateTransition::FinishFadeOut() {
  Log(kLogGame, kLogVerbose, "OnTransitionFadeOutFinished()\n");
  if (GameState* top = Top()) {
    if (operation == kPush) {
      top->OnCovered();
    } else {
      top->OnLeave();
      leaving = top;
      stack.PopState();
    }
  }
  phase = kLoadingStarting;
}

void StateTransition::StartLoading() {
  loadingStartCounter = BaseSystem::Counter();
  Log(kLogGame, kLogVerbose, "OnTransitionUpdateStatesStarted()\n");
  if (operation == kSwitch && fadeIn && fadeOut && fs_async.intValue != 0) {
    StartBackgroundLoading();
    return;
  }
  Log(kLogGame, kLogVerbose, "Foreground loading started...\n");
  if (operation != kPush && leaving) leaving->Unload();
  if (operation != kPop && target) target->Load();
  phase = kLoadingFinished;
}

void StateTransition::StartBackgroundLoading() {
  Log(kLogGame, kLogVerbose, "Background loading started...\n");
  job.Reset(target, leaving);
  if (!loader.Start(&job)) {
    // The load must still happen, or the transition would wait forever.
    Log(kLogCore, kLogDetailError, "CreateThread failed\n");
    job.Run();
    phase = kLoadingFinished;
    return;
  }
  if (fs_async.intValue == 2) {
    loader.Join();
    phase = kLoadingFinished;
    return;
  }
  phase = kLoadingInBackground;
}

void StateTransition::PollBackgroundLoading() {
  if (!BackgroundLoadDone()) return;
  loader.Join();
  phase = kLoadingFinished;
}

void StateTransition::FinishLoading() {
  const double ms = static_cast<double>(BaseSystem::Counter() - loadingStartCounter) * 1000.0 /
                    static_cast<double>(BaseSystem::kFrequency);
  Log(kLogGame, kLogVerbose, "Loading finished in %.2f ms\n", ms);
  phase = kFadeInStarting;
}

void StateTransition::StartFadeIn() {
  Log(kLogGame, kLogVerbose, "OnTransitionFadeInStarted()\n");
  if (operation == kPop) {
    if (GameState* top = Top()) top->OnResume();
  } else if (target) {
    stack.PushState(target);
    target->OnEnter();
  }
  phase = fadeIn && StartFade(2) ? kFadingIn : kFadeInFinished;
}

void StateTransition::FinishFadeIn() {
  Log(kLogGame, kLogVerbose, "OnTransitionFadeInFinished()\n");
  phase = kIdle;
  if (GameState* top = Top()) {
    if (operation == kPop)
      top->OnResumed();
    else
      top->OnEntered();
  }
  stack.UnlockInput();
}

bool StateTransition::StartFade(int marker) {
  fadeElapsed = 0.0f;
  if (fadeVisual && driver && driver->PlayToMarker(fadeVisual, marker)) return true;
  Log(kLogGame, kLogDetailWarning, "StateTransition: no fade visual to play, the fade is skipped\n");
  return false;
}

void StateTransition::CheckFadeTimeout(Phase finished) {
  fadeElapsed += g_frameClock.dt;
  if (fadeElapsed < kFadeTimeout) return;
  Log(kLogGame, kLogWarning, "StateTransition: the fade did not stop within %.0f s, going on\n", kFadeTimeout);
  phase = finished;
}

int StateTransition::OnEvent(CEntity* source, CEvent* event) {
  // Only the fade that is running can end; stray notifications change nothing.
  if (driver && fadeVisual && source == fadeVisual && event && driver->IsStoppedEvent(event) &&
      (phase == kFadingOut || phase == kFadingIn)) {
    float t = 0.0f, firstMarker = 0.0f;
    if (driver->ReadTimes(fadeVisual, t, firstMarker)) {
      if (phase == kFadingOut && t == firstMarker)
        phase = kFadeOutFinished;
      else if (phase == kFadingIn && t == 1.0f)
        phase = kFadeInFinished;
    }
    return 0;
  }
  return GameState::OnEvent(source, event);
}

void StateTransition::Render(const DrawContext& draw) {
  if (phase >= kFadeOutStarting) Draw(draw.InSlot(kFadeSlot));
}

void StateTransition::SetupView(RenderContext* frame, int, int width, int height) {
  SetupCameras(frame, width, height, kFadeSlot, kFadeSlot);
}
