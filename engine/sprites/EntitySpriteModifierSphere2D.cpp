#include "engine/sprites/EntitySpriteModifierUVs.h"

#include <algorithm>
#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierSphere2D, &CEntitySpriteModifierSphere2D::Declare)

void CEntitySpriteModifierSphere2D::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntitySpriteModifierSphere2D, m_zscale, "Z Scale")->SetNumber(52);
}

void CEntitySpriteModifierSphere2D::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const Matrix3 inverse = GetWorldMatrixInverse();
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 l = ToLocal(inverse, vertices[i]);
    const float z = m_zscale * std::max(0.0f, 1.0f - l.x * l.x - l.y * l.y);
    const float length = std::sqrt(l.x * l.x + l.y * l.y + z * z);
    if (length <= 0.0001f) {
      vertices[i].u = 1.0f;
      vertices[i].v = 0.5f;
    } else {
      vertices[i].u = 0.5f + 0.5f * l.x / length;
      vertices[i].v = 0.5f + 0.5f * l.y / length;
    }
  }
}
