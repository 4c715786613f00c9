#include "engine/render/RenderDebugDraw.h"

#include "core/reflection/Properties.h"
#include "engine/render/DebugPrimitives.h"

void RenderDebugDraw::DebugLine(Vector2 from, Vector2 to, uint32_t color) {
  if (!frame) return;
  VertexDebug* line = primitives.DebugLines(*frame, 1);
  if (!line) return;
  const uint32_t packed = PackVertexColor(PropertyColor::FromArgb(color));
  line[0] = {from.x, from.y, 0.0f, packed};
  line[1] = {to.x, to.y, 0.0f, packed};
}

void RenderDebugDraw::DebugText(const Matrix3& transform, const char* text) {
  if (!frame) return;
  const Matrix4 at = Matrix4::From(transform);
  primitives.DebugText(*frame, 0, 1, 0.0f, 0.0f, Color(1, 1, 1, 1), &at, "%s", text);
}

void RenderDebugDraw::DebugFill(const Vector2* points, uint32_t count, uint32_t color) {
  if (frame) primitives.DebugPolygon(*frame, points, count, PropertyColor::FromArgb(color));
}
