/*
 * Registers the enabled switch that particle modifiers share and gives both hooks empty bodies, so
 * a subclass overrides just the one it needs.
 */
#include "engine/particles/EntityParticleModifier.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleModifier, &CEntityParticleModifier::Declare)

void CEntityParticleModifier::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyBool, CEntityParticleModifier, m_enabled, "Enabled");
}

void CEntityParticleModifier::OnSpawned(CEntityParticleEmitter&, uint32_t, float) {}
void CEntityParticleModifier::ModifyParticles(CEntityParticleEmitter&, float) {}
