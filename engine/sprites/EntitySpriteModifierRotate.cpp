#include "engine/sprites/EntitySpriteModifierUVs.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierRotate, &CEntitySpriteModifierRotate::Declare)

void CEntitySpriteModifierRotate::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntitySpriteModifierRotate, m_speed, "Speed")->SetNumber(52);
  VG_PROPERTY(d, PropertyFloat, CEntitySpriteModifierRotate, m_offset, "Offset")->SetNumber(56);
}

void CEntitySpriteModifierRotate::Update(float dt) {
  m_offset += m_speed * dt;
  // A full turn changes nothing: keeping the angle small keeps sin and cos precise.
  if (std::isfinite(m_offset) && std::fabs(m_offset) > 6.28318530718f) m_offset = std::fmod(m_offset, 6.28318530718f);
  CEntitySpriteModifierUVs::Update(dt);
}

void CEntitySpriteModifierRotate::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const float c = std::cos(m_offset);
  const float s = std::sin(m_offset);
  for (uint32_t i = 0; i < count; ++i) {
    const float u = vertices[i].u - 0.5f;
    const float v = vertices[i].v - 0.5f;
    vertices[i].u = c * u - s * v + 0.5f;
    vertices[i].v = s * u + c * v + 0.5f;
  }
}
