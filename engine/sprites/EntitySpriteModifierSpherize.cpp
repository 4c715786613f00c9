#include "engine/sprites/EntitySpriteModifierUVs.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierSpherize, &CEntitySpriteModifierSpherize::Declare)

void CEntitySpriteModifierSpherize::Declare(ClassDescriptor& d) {
  using S = CEntitySpriteModifierSpherize;
  VG_PROPERTY(d, PropertyFloat, S, m_strength, "Strength")->SetNumber(52)->SetRange(-10.0f, 10.0f, 0.05f);
  VG_PROPERTY(d, PropertyFloat, S, m_power, "Power")->SetNumber(56)->SetRange(-1.0f, 10.0f, 0.01f);
}

void CEntitySpriteModifierSpherize::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const Matrix3 inverse = GetWorldMatrixInverse();
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 local = ToLocal(inverse, vertices[i]);
    const float d = local.Length();
    const Vector2 n = d > 0.0001f ? local / d : Vector2{};
    const float falloff = std::pow(d + 1.0f, m_power);
    const Vector2 g = Vector2{n.x, -n.y} / falloff;
    vertices[i].u -= m_strength * g.x;
    vertices[i].v = 1.0f - (vertices[i].v - m_strength * g.y);
  }
}
