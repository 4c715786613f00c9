#include "engine/sprites/EntitySpriteModifierPosition.h"

#include <algorithm>

#include "core/reflection/ClassDescriptor.h"
#include "engine/sprites/EntityControlPoint.h"
#include "engine/sprites/SpriteMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierCurve, nullptr)

void CEntitySpriteModifierCurve::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  Vector2 points[4];
  uint32_t found = 0;
  for (const CEntity* child = m_firstChild; child && found < 4; child = child->m_nextSibling)
    if (const auto* point = ObjectCast<CEntityControlPoint>(child)) points[found++] = point->GetPosition();
  if (found < 4) return;
  const Matrix3 world = GetWorldMatrix();
  const Matrix3 inverse = GetWorldMatrixInverse();
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 local = ToLocal(inverse, vertices[i]);
    const float t = std::clamp(local.y, -1.0f, 1.0f) * 0.5f + 0.5f;
    const Vector2 p = CubicBezier(points[0], points[1], points[2], points[3], t);
    const Vector2 tangent = CubicBezierDerivative(points[0], points[1], points[2], points[3], t);
    const float length = tangent.Length();
    const Vector2 normal = length > 0.0001f ? Vector2{-tangent.y, tangent.x} / length : Vector2{1.0f, 0.0f};
    const Vector2 moved = world.TransformPoint(p + normal * local.x);
    vertices[i].x = moved.x;
    vertices[i].y = moved.y;
  }
}
