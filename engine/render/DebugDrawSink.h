#pragma once

#include <cstdint>

#include "core/Matrix3.h"
#include "core/Vector2.h"

// Where gizmos and debug texts of a draw go: the renderer's debug primitives in
// the game (when debug drawing is on), a recorder in tests. Colours are 0xAARRGGBB,
// positions world units.
class DebugDrawSink {
 public:
  virtual ~DebugDrawSink() = default;
  virtual void DebugLine(Vector2 from, Vector2 to, uint32_t color) = 0;
  // A text drawn at the origin of transform.
  virtual void DebugText(const Matrix3& transform, const char* text) = 0;
  // A filled convex polygon of count points.
  virtual void DebugFill(const Vector2* points, uint32_t count, uint32_t color) = 0;
};
