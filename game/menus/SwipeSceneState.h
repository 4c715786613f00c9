#pragma once

#include "app/SceneState.h"
#include "game/menus/SwipeRecognizer.h"

// A menu screen whose pointer input goes to its UI first; a stroke the UI
// does not take is judged as a swipe and handed to OnSwipe.
class SwipeSceneState : public SceneState {
 public:
  using SceneState::SceneState;

  void OnPointerDown(int pointerId, float x, float y) override;
  void OnPointerMove(int pointerId, float x, float y) override;
  void OnPointerUp(int pointerId, float x, float y) override;

 protected:
  virtual void OnSwipe(SwipeRecognizer::Direction /*direction*/) {}

 private:
  SwipeRecognizer swipe;
};
