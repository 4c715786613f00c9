#include "engine/sprites/EntitySpriteModifierUVs.h"

#include "core/reflection/ClassDescriptor.h"
#include "engine/scene/BoundsRect.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/sprites/SpriteMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierUVTransform, nullptr)

Matrix3 CEntitySpriteModifierUVTransform::TextureTransform(float quadWidth, float quadHeight) const {
  const Vector2 shift{quadWidth != 0.0f ? m_position.x / quadWidth : 0.0f,
                      quadHeight != 0.0f ? -m_position.y / quadHeight : 0.0f};
  return Matrix3::Scale(m_scale) * Matrix3::Translation(m_scale * -0.5f) * Matrix3::Rotation(-m_rotation) *
         Matrix3::Translation(shift);
}

void CEntitySpriteModifierUVTransform::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const CEntitySprite* sprite = ObjectCast<CEntitySprite>(m_parent);
  if (!sprite) return;
  const Rect quad = sprite->LocalQuad();
  const Matrix3 inverse = InverseOrSelf(TextureTransform(quad.Width(), quad.Height()));
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 uv = inverse.TransformPoint({vertices[i].u - 0.5f, vertices[i].v - 0.5f});
    vertices[i].u = uv.x;
    vertices[i].v = uv.y;
  }
}

Rect CEntitySpriteModifierUVTransform::GetLocalBounds() const {
  const CEntitySprite* sprite = ObjectCast<CEntitySprite>(m_parent);
  if (!sprite || !sprite->GetSprite()) return kEmptyRect;
  const Rect quad = sprite->LocalQuad();
  return Rect(quad.min.x * m_scale.x, quad.min.y * m_scale.y, quad.max.x * m_scale.x, quad.max.y * m_scale.y);
}
