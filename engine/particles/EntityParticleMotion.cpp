/*
 * Overwrites each live particle's rotation with the angle of its velocity, in radians, plus
 * m_rotation converted from degrees.
 */
#include "engine/particles/EntityParticleMotion.h"

#include <cmath>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "engine/particles/EntityParticleEmitter.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleMotion, nullptr)

void CEntityParticleMotion::ModifyParticles(CEntityParticleEmitter& emitter, float) {
  const float own = m_rotation * std::numbers::pi_v<float> / 180.0f;
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    // A particle at rest gets atan2(0, 0) = 0, leaving just the modifier's own angle.
    p.rotation = std::atan2(p.velocity.y, p.velocity.x) + own;
  }
}
