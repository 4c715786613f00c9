#include "engine/sprites/EntitySpriteModifierColor.h"

#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifierRandomColor, &CEntitySpriteModifierRandomColor::Declare)

void CEntitySpriteModifierRandomColor::Declare(ClassDescriptor& d) {
  using R = CEntitySpriteModifierRandomColor;
  VG_PROPERTY(d, PropertyBool, R, m_reset, "Reset");
  VG_PROPERTY(d, PropertyColor, R, m_colorAddMin, "Add Min")->SetNumber(56);
  VG_PROPERTY(d, PropertyColor, R, m_colorAddMax, "Add Max")->SetNumber(72);
  VG_PROPERTY(d, PropertyColor, R, m_colorMulMin, "Mul Min")->SetNumber(88);
  VG_PROPERTY(d, PropertyColor, R, m_colorMulMax, "Mul Max")->SetNumber(104);
  VG_PROPERTY(d, PropertyColor, R, m_colorAdd, nullptr);
  VG_PROPERTY(d, PropertyColor, R, m_colorMul, nullptr);
}

void CEntitySpriteModifierRandomColor::DrawColors() {
  m_colorAdd = RandomColor(m_colorAddMin, m_colorAddMax);
  m_colorMul = RandomColor(m_colorMulMin, m_colorMulMax);
}

void CEntitySpriteModifierRandomColor::Start() {
  CEntitySpriteModifierColor::Start();
  DrawColors();
}

void CEntitySpriteModifierRandomColor::Update(float dt) {
  if (m_reset) {
    m_reset = false;
    DrawColors();
  }
  CEntitySpriteModifierColor::Update(dt);
}

void CEntitySpriteModifierRandomColor::Apply(VertexSprite* vertices, uint32_t count, int32_t) {
  for (uint32_t i = 0; i < count; ++i) {
    const Color c = Unpack(vertices[i].color);
    const Color& a = m_colorAdd;
    const Color& m = m_colorMul;
    vertices[i].color = PackVertexColor({a.r + m.r * c.r, a.g + m.g * c.g, a.b + m.b * c.b, a.a + m.a * c.a});
  }
}
