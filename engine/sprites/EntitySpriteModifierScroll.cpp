#include "engine/sprites/EntitySpriteModifierUVs.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierScroll, &CEntitySpriteModifierScroll::Declare)

namespace {
// A value outside +-16 becomes the fraction of value / 16, times 16 (sign kept).
float Wrap(float value) {
  if (!std::isfinite(value)) return 0.0f;
  if (value >= -CEntitySpriteModifierScroll::kWrap && value <= CEntitySpriteModifierScroll::kWrap) return value;
  const float cycles = value / CEntitySpriteModifierScroll::kWrap;
  return (cycles - std::trunc(cycles)) * CEntitySpriteModifierScroll::kWrap;
}
}  // namespace

void CEntitySpriteModifierScroll::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyVector2, CEntitySpriteModifierScroll, m_speed, "Speed")->SetNumber(52);
  VG_PROPERTY(d, PropertyVector2, CEntitySpriteModifierScroll, m_offset, "Offset")->SetNumber(60);
}

void CEntitySpriteModifierScroll::Update(float dt) {
  if (m_enabled) {
    m_offset += m_speed * dt;
    m_offset = {Wrap(m_offset.x), Wrap(m_offset.y)};
  }
  CEntitySpriteModifierUVs::Update(dt);
}

void CEntitySpriteModifierScroll::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  for (uint32_t i = 0; i < count; ++i) {
    vertices[i].u += m_offset.x;
    vertices[i].v += m_offset.y;
  }
}
