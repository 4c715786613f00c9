#include "engine/sprites/EntitySpriteModifier.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteModifier, &CEntitySpriteModifier::Declare)

void CEntitySpriteModifier::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyBool, CEntitySpriteModifier, m_enabled, "Enabled");
}

void CEntitySpriteModifier::Apply(VertexSprite*, uint32_t, int32_t) {}

void ApplySpriteModifiers(const CEntity& owner, VertexSprite* vertices, uint32_t count) {
  for (CEntity* child = owner.m_firstChild; child; child = child->m_nextSibling) {
    CEntitySpriteModifier* modifier = ObjectCast<CEntitySpriteModifier>(child);
    if (modifier && modifier->m_enabled) modifier->Apply(vertices, count, 0);
  }
}
