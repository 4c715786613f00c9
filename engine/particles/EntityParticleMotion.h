#pragma once

#include "engine/particles/EntityParticleModifier.h"

// Turns every particle to face its direction of travel, plus the modifier's own rotation.
class CEntityParticleMotion : public CEntityParticleModifier {
  VG_REFLECTED_CLASS(CEntityParticleMotion)

 public:
  void ModifyParticles(CEntityParticleEmitter& emitter, float dt) override;
};
