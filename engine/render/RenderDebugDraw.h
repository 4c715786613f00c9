#pragma once

#include "engine/render/DebugDrawSink.h"

class DebugPrimitives;
struct RenderContext;

// The debug-draw seam over the renderer's debug primitives: gizmo lines and
// fills and debug texts recorded into one frame (slot 1, layer 1023).
class RenderDebugDraw : public DebugDrawSink {
 public:
  explicit RenderDebugDraw(DebugPrimitives& primitives) : primitives(primitives) {}
  // The frame the next gizmos go to; nothing is recorded while it is null.
  void Bind(RenderContext* boundFrame) { frame = boundFrame; }

  void DebugLine(Vector2 from, Vector2 to, uint32_t color) override;
  void DebugText(const Matrix3& transform, const char* text) override;
  void DebugFill(const Vector2* points, uint32_t count, uint32_t color) override;

 private:
  DebugPrimitives& primitives;
  RenderContext* frame = nullptr;
};
