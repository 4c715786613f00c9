#include "engine/sprites/EntitySpriteModifierColor.h"

#include <algorithm>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierGradient, &CEntitySpriteModifierGradient::Declare)

void CEntitySpriteModifierGradient::Declare(ClassDescriptor& d) {
  using G = CEntitySpriteModifierGradient;
  const uint32_t first = VG_OFFSET_OF(G, m_color);
  DeclareProperty<PropertyColor>(d, "m_color[0]", first, "Color 0")->SetNumber(52);
  DeclareProperty<PropertyColor>(d, "m_color[1]", first + sizeof(Color), "Color 1")->SetNumber(68);
  VG_PROPERTY(d, PropertyBool, G, m_radial, "Radial");
}

void CEntitySpriteModifierGradient::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const Matrix3 inverse = GetWorldMatrixInverse();
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 local = ToLocal(inverse, vertices[i]);
    const float e = m_radial ? 1.0f - std::min(1.0f, local.Length()) : std::clamp(local.y, -1.0f, 1.0f) * 0.5f + 0.5f;
    const Color& a = m_color[0];
    const Color& b = m_color[1];
    const Color g{e * a.r + (1 - e) * b.r, e * a.g + (1 - e) * b.g, e * a.b + (1 - e) * b.b, e * a.a + (1 - e) * b.a};
    vertices[i].color = PackVertexColor(Unpack(vertices[i].color) * g);
  }
}

void CEntitySpriteModifierGradient::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntitySpriteModifierColor::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  if (!sink) return;
  const Matrix3 world = GetWorldMatrix();
  const Vector2 corners[4] = {world.TransformPoint({-1, -1}), world.TransformPoint({1, -1}),
                              world.TransformPoint({1, 1}), world.TransformPoint({-1, 1})};
  for (int i = 0; i < 4; ++i) sink->DebugLine(corners[i], corners[(i + 1) % 4], 0xFF008800u);
}
