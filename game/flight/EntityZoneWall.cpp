/*
 * Finds the outline point nearest the craft and hands it to the craft body, which keeps the
 * contact for later steps of the frame. The search runs in the zone's local space and only its
 * result is taken back to world space.
 */
#include "game/flight/EntityZoneWall.h"

#include "core/reflection/ClassDescriptor.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneWall, nullptr)

namespace {

// The point of segment a -> b closest to p (a for a segment of no length).
Vector2 ClosestOnSegment(Vector2 a, Vector2 b, Vector2 p) {
  const Vector2 edge = b - a;
  const float lengthSquared = edge.LengthSquared();
  if (lengthSquared <= 0.0f) return a;
  // For a = (0, 0), b = (10, 0), p = (4, 3), t is 40 / 100 = 0.4 and the point is (4, 0).
  float t = (p - a).Dot(edge) / lengthSquared;
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return a + edge * t;
}

}  // namespace

bool CEntityZoneWall::ClosestOutlinePoint(Vector2 worldPoint, Vector2& closest, float& distance) const {
  const GrowableArray<Vector2>& vertices = m_verts.vertices;
  const uint32_t count = vertices.Count();
  if (count == 0) return false;
  const Vector2 local = ToLocal(worldPoint);
  Vector2 kept;
  float keptDistance = 0.0f;
  for (uint32_t i = 0; i < count; ++i) {
    // The modulo joins the last vertex to the first; a lone vertex forms a zero-length segment.
    const Vector2 point = ClosestOnSegment(vertices[i], vertices[(i + 1) % count], local);
    const float pointDistance = (point - local).Length();
    // The first edge is taken unconditionally, since keptDistance starts at 0.
    if (i == 0 || pointDistance < keptDistance) {
      kept = point;
      keptDistance = pointDistance;
    }
  }
  const Matrix3 world = GetWorldMatrix();
  distance = world.TransformVector(kept - local).Length();
  closest = world.TransformPoint(kept);
  return true;
}

void CEntityZoneWall::AffectCraft(CraftBody& body, float) {
  Vector2 point;
  float distance = 0.0f;
  if (ClosestOutlinePoint(body.GetPosition(), point, distance)) body.RecordWallProximity(distance, point);
}
