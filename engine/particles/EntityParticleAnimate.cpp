#include "engine/particles/EntityParticleAnimate.h"

#include <algorithm>
#include <cmath>

#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/scene/PropertyClamp.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleAnimate, &CEntityParticleAnimate::Declare)

void CEntityParticleAnimate::Declare(ClassDescriptor& d) {
  using A = CEntityParticleAnimate;
  VG_PROPERTY(d, PropertyFloat, A, m_animationFPS, nullptr)->SetRange(1.0f, 60.0f, 0.5f);
  VG_PROPERTY(d, PropertyInt, A, m_animationSets, nullptr)->SetRange(1.0f, kMaxGrid, 1.0f);
  VG_PROPERTY(d, PropertyInt, A, m_animationFrames, nullptr)->SetRange(1.0f, kMaxGrid, 1.0f);
  VG_PROPERTY(d, PropertyBool, A, m_animationFramesRandomness, nullptr);
}

void CEntityParticleAnimate::Start() {
  CEntityParticleModifier::Start();
  m_animationSets = ClampProperty(this, "m_animationSets", m_animationSets, 1, kMaxGrid);
  m_animationFrames = ClampProperty(this, "m_animationFrames", m_animationFrames, 1, kMaxGrid);
}

uint32_t CEntityParticleAnimate::Sets() const {
  return static_cast<uint32_t>(std::clamp(m_animationSets, 1, kMaxGrid));
}
uint32_t CEntityParticleAnimate::Frames() const {
  return static_cast<uint32_t>(std::clamp(m_animationFrames, 1, kMaxGrid));
}

void CEntityParticleAnimate::OnSpawned(CEntityParticleEmitter& emitter, uint32_t first, float) {
  const int perSet = static_cast<int>(Frames() * Frames());
  const int setCount = static_cast<int>(Sets() * Sets());
  for (uint32_t i = first; i < emitter.LiveCount(); ++i) {
    int frame = perSet * RandomInt(setCount - 1);
    if (m_animationFramesRandomness) frame += RandomInt(perSet - 1);
    emitter.Particles()[i].frame = static_cast<uint8_t>(frame);
  }
}

void CEntityParticleAnimate::ModifyParticles(CEntityParticleEmitter& emitter, float dt) {
  const uint32_t perSet = Frames() * Frames();
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    const float k = m_animationFPS / p.ageRate;  // frames over the particle's life
    if (std::floor((p.age - p.ageRate * dt) * k) == std::floor(p.age * k)) continue;
    p.frame = static_cast<uint8_t>(p.frame / perSet * perSet + (p.frame % perSet + 1) % perSet);
  }
}
