#pragma once

#include "core/Vector2.h"

// Vectors no longer than this count as having no direction.
constexpr float kNormalizeGuard = 0.0001f;

// v / |v|, or (1, 0) when |v| <= kNormalizeGuard, so a zero vector never divides.
inline Vector2 NormalizeOrRight(Vector2 v) {
  const float length = v.Length();
  return length <= kNormalizeGuard ? Vector2(1.0f, 0.0f) : v / length;
}
