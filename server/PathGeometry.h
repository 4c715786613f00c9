#pragma once

#include <vector>

#include "core/Rect.h"
#include "core/Vector2.h"

// A closed polygon in world units: the edges run from each point to the next
// and from the last back to the first.
struct Outline {
  std::vector<Vector2> points;
  Rect bounds;  // of the points

  explicit Outline(std::vector<Vector2> worldPoints = {});
};

// Distance between segments [a, b] and [c, d]; 0 when they touch or cross.
float SegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d);
// Smallest distance from segment [a, b] to any edge of outline; a single
// point when a == b. Inside or outside does not matter.
float OutlineDistance(const Outline& outline, Vector2 a, Vector2 b);
// Even-odd test; points on an edge may fall either way.
bool OutlineContains(const Outline& outline, Vector2 point);
