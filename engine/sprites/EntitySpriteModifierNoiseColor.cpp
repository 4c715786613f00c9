#include "engine/sprites/EntitySpriteModifierColor.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierNoiseColor, &CEntitySpriteModifierNoiseColor::Declare)

namespace {
const char* const kModeLabels[] = {"Modulate", "Add"};
}  // namespace

void CEntitySpriteModifierNoiseColor::Declare(ClassDescriptor& d) {
  using N = CEntitySpriteModifierNoiseColor;
  VG_PROPERTY(d, PropertyColor, N, m_colorBase, "Base")->SetNumber(52);
  VG_PROPERTY(d, PropertyColor, N, m_colorMin, "Min")->SetNumber(68);
  VG_PROPERTY(d, PropertyColor, N, m_colorMax, "Max")->SetNumber(84);
  VG_PROPERTY(d, PropertyEnum, N, m_mode, "Mode")->SetLabels(kModeLabels, 2);
  VG_PROPERTY(d, TPropertyObjectEmbedded<CNoiseField>, N, m_noise, "Noise");
}

void CEntitySpriteModifierNoiseColor::Update(float dt) {
  m_noise.Update(dt);
  CEntitySpriteModifierColor::Update(dt);
}

void CEntitySpriteModifierNoiseColor::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  const Color& lo = m_colorMin;
  const Color& hi = m_colorMax;
  for (uint32_t i = 0; i < count; ++i) {
    const float n = m_noise.Sample({vertices[i].x, vertices[i].y});
    const Color c{lo.r + n * (hi.r - lo.r), lo.g + n * (hi.g - lo.g), lo.b + n * (hi.b - lo.b),
                  lo.a + n * (hi.a - lo.a)};
    const Color v = Unpack(vertices[i].color);
    vertices[i].color = PackVertexColor(m_mode == kAdd ? Color{v.r + c.r, v.g + c.g, v.b + c.b, v.a + c.a} : v * c);
  }
}
