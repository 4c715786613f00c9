#pragma once

#include "core/GrowableArray.h"
#include "core/Vector2.h"

// Judges one pointer stroke (view coordinates, the view 2 units wide) as a
// swipe: straight enough, neither too short nor too long, and close to one of
// the four axis directions.
class SwipeRecognizer {
 public:
  enum Direction { kNone, kRight, kLeft, kUp, kDown };

  static constexpr float kMinLength = 0.25f;
  static constexpr float kMaxLength = 1.25f;
  static constexpr float kMaxDeviation = 0.15f;

  // A new stroke starts at the press.
  void Begin(Vector2 point);
  void Add(Vector2 point);
  // The release: the stroke's direction, or kNone when it is no swipe. The
  // stroke is forgotten either way.
  Direction Finish(Vector2 point);
  bool Active() const { return active; }

 private:
  Direction Judge() const;

  GrowableArray<Vector2> points;  // grows with the stroke: no limit on its length
  bool active = false;
};
