#include "engine/sprites/EntitySpriteModifierPosition.h"

#include <algorithm>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "core/reflection/PropertyDescriptor.h"
#include "engine/sprites/SpriteMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierFFD, &CEntitySpriteModifierFFD::Declare)

namespace {
const char* const kPointNames[CEntitySpriteModifierFFD::kPointCount] = {
    "m_points[0]",  "m_points[1]",  "m_points[2]",  "m_points[3]",  "m_points[4]",  "m_points[5]",
    "m_points[6]",  "m_points[7]",  "m_points[8]",  "m_points[9]",  "m_points[10]", "m_points[11]",
    "m_points[12]", "m_points[13]", "m_points[14]", "m_points[15]",
};
}  // namespace

void CEntitySpriteModifierFFD::Declare(ClassDescriptor& d) {
  for (uint32_t i = 0; i < kPointCount; ++i) {
    const uint32_t offset = VG_OFFSET_OF(CEntitySpriteModifierFFD, m_points) + i * sizeof(Vector2);
    DeclareProperty<PropertyVector2>(d, kPointNames[i], offset, nullptr)->SetNumber(52 + 8 * i);
  }
}

CEntitySpriteModifierFFD::CEntitySpriteModifierFFD() {
  for (uint32_t j = 0; j < 4; ++j)
    for (uint32_t i = 0; i < 4; ++i) m_points[4 * j + i] = {static_cast<float>(i) / 3.0f, static_cast<float>(j) / 3.0f};
}

Vector2 CEntitySpriteModifierFFD::Evaluate(float s, float t) const {
  Vector2 columns[4];
  for (uint32_t i = 0; i < 4; ++i)
    columns[i] = CubicBezier(m_points[i], m_points[4 + i], m_points[8 + i], m_points[12 + i], t);
  return CubicBezier(columns[0], columns[1], columns[2], columns[3], s);
}

void CEntitySpriteModifierFFD::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const Matrix3 local = GetLocalMatrix();
  const Matrix3 inverse = InverseOrSelf(local);
  for (uint32_t i = 0; i < count; ++i) {
    const Vector2 q = inverse.TransformPoint({vertices[i].x, vertices[i].y});
    const Vector2 c{std::clamp(q.x, -1.0f, 1.0f), std::clamp(q.y, -1.0f, 1.0f)};
    const Vector2 r = q - c;
    const Vector2 b = Evaluate(c.x * 0.5f + 0.5f, c.y * 0.5f + 0.5f);
    const Vector2 p = local.TransformPoint(b * 2.0f - Vector2{1.0f, 1.0f} + r);
    vertices[i].x = p.x;
    vertices[i].y = p.y;
  }
}
