#pragma once

#include "engine/particles/EntityParticleModifier.h"

// Pulls (positive mass) or pushes the particles between m_rangeMin and
// m_rangeMax of its world position, or swirls them around it with
// m_rotaional. The strength is mass / f, or mass x f with m_inverseField, for
// f = (distance / m_rangeMax)^m_exp. Local-space emitters are left alone.
class CEntityParticleAttractor : public CEntityParticleModifier {
  VG_REFLECTED_CLASS(CEntityParticleAttractor)

 public:
  void ModifyParticles(CEntityParticleEmitter& emitter, float dt) override;

  float m_mass = 0.0f;
  float m_rangeMin = 1.0f;
  float m_rangeMax = 100.0f;
  float m_exp = 1.0f;
  bool m_rotaional = false;
  bool m_inverseField = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
