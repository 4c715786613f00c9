#include "engine/shapes/EntityShapes.h"

#include <cmath>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyPolygon.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceShape.h"
#include "engine/scene/BoundsRect.h"

VG_DEFINE_REFLECTED_CLASS(CEntityShapeBase, nullptr)
VG_DEFINE_REFLECTED_CLASS(CEntityShapeRect, &CEntityShapeRect::Declare)
VG_DEFINE_REFLECTED_CLASS(CEntityShapeEllipse, &CEntityShapeEllipse::Declare)
VG_DEFINE_REFLECTED_CLASS(CEntityShapePolyBase, nullptr)
VG_DEFINE_REFLECTED_CLASS(CEntityShapePoly, &CEntityShapePoly::Declare)
VG_DEFINE_REFLECTED_CLASS(CEntityShapePolyRes, &CEntityShapePolyRes::Declare)

namespace {

constexpr float kShortEdge = 0.0001f;
constexpr uint32_t kShapeFillColor = 0x44FF00FFu;
constexpr uint32_t kEllipseDebugSegments = 32;

// The unit normal (-(b.y - a.y), b.x - a.x) of edge a -> b; (1, 0) for an edge too short to have one.
Vector2 EdgeNormal(Vector2 a, Vector2 b) {
  const Vector2 n(-(b.y - a.y), b.x - a.x);
  const float length = n.Length();
  return length < kShortEdge ? Vector2(1.0f, 0.0f) : n / length;
}

float SignedArea(const GrowableArray<Vector2>& v) {
  float sum = 0.0f;
  for (uint32_t i = 0; i < v.Count(); ++i) {
    const Vector2 previous = v[i == 0 ? v.Count() - 1 : i - 1];
    sum += previous.Cross(v[i]);
  }
  return sum * 0.5f;
}

// Where segment p -> p + r crosses q -> q + s: the fraction along the first, or < 0 when
// they do not cross (parallel segments never do).
float CrossingFraction(Vector2 p, Vector2 r, Vector2 q, Vector2 s) {
  const float denominator = r.Cross(s);
  if (denominator == 0.0f) return -1.0f;
  const Vector2 qp = q - p;
  const float t = qp.Cross(s) / denominator;
  const float u = qp.Cross(r) / denominator;
  if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f) return -1.0f;
  return t;
}

}  // namespace

bool CEntityShapeBase::PointInShape(Vector2) const { return false; }

float CEntityShapeBase::SegmentCast(Vector2, Vector2, Vector2&, Vector2&) const { return kNoHit; }

void CEntityShapeRect::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyVector2, CEntityShapeRect, m_extent, nullptr)->SetNumber(48);
}

bool CEntityShapeRect::PointInShape(Vector2 point) const {
  const Vector2 p = ToLocal(point);
  return p.x >= -m_extent.x && p.x <= m_extent.x && p.y >= -m_extent.y && p.y <= m_extent.y;
}

void CEntityShapeRect::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityShapeBase::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  if (!sink) return;
  const Matrix3 world = GetWorldMatrix();
  const Vector2 e = m_extent;
  const Vector2 corners[4] = {world.TransformPoint({-e.x, -e.y}), world.TransformPoint({e.x, -e.y}),
                              world.TransformPoint({e.x, e.y}), world.TransformPoint({-e.x, e.y})};
  sink->DebugFill(corners, 4, kShapeFillColor);
}

void CEntityShapeEllipse::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyVector2, CEntityShapeEllipse, m_radius, nullptr)->SetNumber(48);
}

bool CEntityShapeEllipse::PointInShape(Vector2 point) const {
  const Vector2 p = ToLocal(point);
  // A zero radius leaves a line (or a point) of the ellipse.
  const float dx = m_radius.x != 0.0f ? p.x / m_radius.x : (p.x == 0.0f ? 0.0f : 2.0f);
  const float dy = m_radius.y != 0.0f ? p.y / m_radius.y : (p.y == 0.0f ? 0.0f : 2.0f);
  return dx * dx + dy * dy <= 1.0f;
}

void CEntityShapeEllipse::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityShapeBase::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  if (!sink) return;
  const Matrix3 world = GetWorldMatrix();
  Vector2 rim[kEllipseDebugSegments];
  for (uint32_t i = 0; i < kEllipseDebugSegments; ++i) {
    const float angle = static_cast<float>(i) * (2.0f * std::numbers::pi_v<float> / kEllipseDebugSegments);
    rim[i] = world.TransformPoint({std::cos(angle) * m_radius.x, std::sin(angle) * m_radius.y});
  }
  sink->DebugFill(rim, kEllipseDebugSegments, kShapeFillColor);
}

bool PointInPolygonPieces(const Polygon& polygon, Vector2 point) {
  for (uint32_t piece = 0; piece < polygon.PieceCount(); ++piece) {
    const uint32_t begin = polygon.PieceBegin(piece), end = polygon.PieceEnd(piece);
    bool inside = true;
    for (uint32_t i = begin; i < end && inside; ++i) {
      const Vector2 a = polygon.vertices[polygon.indices[i]];
      const Vector2 b = polygon.vertices[polygon.indices[i + 1 < end ? i + 1 : begin]];
      inside = (point - a).Dot(-EdgeNormal(a, b)) <= 0.0f;
    }
    if (inside) return true;
  }
  return false;
}

float SegmentCastPolygon(const Polygon& polygon, Vector2 from, Vector2 to, Vector2& hitPoint, Vector2& hitNormal) {
  const GrowableArray<Vector2>& v = polygon.vertices;
  const Vector2 travel = to - from;
  const float travelLength = travel.Length();
  if (v.Count() < 2 || travelLength == 0.0f) return CEntityShapeBase::kNoHit;
  // Normals are those of the counter-clockwise outline, whichever way the vertices run.
  const float orientation = SignedArea(v) < 0.0f ? -1.0f : 1.0f;
  float best = CEntityShapeBase::kNoHit;
  for (uint32_t i = 0; i < v.Count(); ++i) {
    const Vector2 a = v[i], b = v[(i + 1) % v.Count()];
    const float t = CrossingFraction(from, travel, a, b - a);
    if (t < 0.0f) continue;
    const Vector2 hit = from + travel * t;
    const float fraction = (hit - from).Length() / travelLength;
    if (fraction < best) {
      best = fraction;
      hitPoint = hit;
      hitNormal = EdgeNormal(a, b) * orientation;
    }
  }
  return best;
}

bool CEntityShapePolyBase::PointInShape(Vector2 point) const {
  const Polygon* polygon = GetPolygon();
  return polygon && PointInPolygonPieces(*polygon, ToLocal(point));
}

float CEntityShapePolyBase::SegmentCast(Vector2 from, Vector2 to, Vector2& hitPoint, Vector2& hitNormal) const {
  const Polygon* polygon = GetPolygon();
  if (!polygon) return kNoHit;
  const Matrix3 toLocal = GetWorldMatrixInverse();
  const Vector2 localFrom = toLocal.TransformPoint(from), localTo = toLocal.TransformPoint(to);
  if (PointInPolygonPieces(*polygon, localFrom)) {
    hitPoint = from;
    return 0.0f;
  }
  Vector2 localHit, localNormal;
  const float fraction = SegmentCastPolygon(*polygon, localFrom, localTo, localHit, localNormal);
  if (fraction <= 1.0f) {
    const Matrix3 world = GetWorldMatrix();
    hitPoint = world.TransformPoint(localHit);
    const Vector2 normal = world.TransformVector(localNormal);
    const float length = normal.Length();
    hitNormal = length < kShortEdge ? Vector2(1.0f, 0.0f) : normal / length;
  }
  return fraction;
}

Rect CEntityShapePolyBase::GetLocalBounds() const {
  const Polygon* polygon = GetPolygon();
  if (!polygon || polygon->vertices.Empty()) return kEmptyRect;
  Rect bounds(polygon->vertices[0], polygon->vertices[0]);
  for (const Vector2& vertex : polygon->vertices) bounds.Include(vertex);
  return bounds;
}

void CEntityShapePolyBase::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityShapeBase::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  const Polygon* polygon = GetPolygon();
  if (!sink || !polygon || !(flags & kDebugDrawAxes)) return;
  const Matrix3 world = GetWorldMatrix();
  for (uint32_t piece = 0; piece < polygon->PieceCount(); ++piece) {
    const uint32_t begin = polygon->PieceBegin(piece), end = polygon->PieceEnd(piece);
    for (uint32_t i = begin; i < end; ++i) {
      const Vector2 a = polygon->vertices[polygon->indices[i]];
      const Vector2 b = polygon->vertices[polygon->indices[i + 1 < end ? i + 1 : begin]];
      sink->DebugLine(world.TransformPoint(a), world.TransformPoint(b), 0xFFFFFF00u);
    }
  }
}

void CEntityShapePoly::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyPolygon, CEntityShapePoly, m_verts, nullptr);
}

void CEntityShapePoly::Start() { PreparePolygon(m_verts); }

void CEntityShapePolyRes::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, TPropertyResource<CResourceShape>, CEntityShapePolyRes, m_shape, nullptr);
}

void CEntityShapePolyRes::Start() {
  // Shape resources are shared: the first shape that starts prepares the outline.
  if (m_shape && m_shape->m_verts.PieceCount() == 0) PreparePolygon(m_shape->m_verts);
}

const Polygon* CEntityShapePolyRes::GetPolygon() const { return m_shape ? &m_shape->m_verts : nullptr; }
