/*
 * Moves and releases go to both the UI and the recogniser, and a release judged a swipe ends in
 * OnSwipe; a press the UI takes simply never begins a stroke.
 */
#include "game/menus/SwipeSceneState.h"

void SwipeSceneState::OnPointerDown(int, float x, float y) {
  pointerRouter.Rebuild(&root);
  // A press the UI takes is no stroke.
  if (pointerRouter.PointerDown(x, y)) return;
  swipe.Begin(Vector2{x, y});
}

void SwipeSceneState::OnPointerMove(int pointerId, float x, float y) {
  SceneState::OnPointerMove(pointerId, x, y);
  swipe.Add(Vector2{x, y});
}

void SwipeSceneState::OnPointerUp(int pointerId, float x, float y) {
  SceneState::OnPointerUp(pointerId, x, y);
  const SwipeRecognizer::Direction direction = swipe.Finish(Vector2{x, y});
  if (direction != SwipeRecognizer::kNone) OnSwipe(direction);
}
