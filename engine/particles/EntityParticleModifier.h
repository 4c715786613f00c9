#pragma once

#include <cstdint>

#include "engine/scene/EntityPlacable.h"

class CEntityParticleEmitter;

// A child of an emitter that changes its particles. Its own transform can
// matter (kill shapes, attractors). The emitter calls ModifyParticles after
// integrating and OnSpawned after spawning, on its enabled modifier children in
// child order; both do nothing here.
class CEntityParticleModifier : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityParticleModifier)

 public:
  // first is the index of the first new particle.
  virtual void OnSpawned(CEntityParticleEmitter& emitter, uint32_t first, float dt);
  virtual void ModifyParticles(CEntityParticleEmitter& emitter, float dt);

  bool m_enabled = true;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
