#include "engine/particles/EntityParticleAttractor.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/particles/EntityParticleEmitter.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleAttractor, &CEntityParticleAttractor::Declare)

void CEntityParticleAttractor::Declare(ClassDescriptor& d) {
  using A = CEntityParticleAttractor;
  VG_PROPERTY(d, PropertyFloat, A, m_mass, nullptr);
  VG_PROPERTY(d, PropertyFloat, A, m_rangeMin, nullptr)->SetRange(0.0f, 10000.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, A, m_rangeMax, nullptr)->SetRange(0.0f, 10000.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, A, m_exp, nullptr)->SetRange(0.0f, 2.0f, 0.01f);
  VG_PROPERTY(d, PropertyBool, A, m_rotaional, nullptr);
  VG_PROPERTY(d, PropertyBool, A, m_inverseField, nullptr);
}

void CEntityParticleAttractor::ModifyParticles(CEntityParticleEmitter& emitter, float dt) {
  if (emitter.m_localSpace) return;
  const Vector2 center = GetWorldPosition();
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    const Vector2 d = p.position - center;
    float distance = d.Length();
    Vector2 n;
    if (distance > 0.0001f)
      n = d / distance;
    else
      distance = 0.0f;
    if (!(distance > m_rangeMin && distance <= m_rangeMax)) continue;
    const float f = std::pow(distance / m_rangeMax, m_exp);
    const Vector2 direction = m_rotaional ? Vector2(-n.y, n.x) : n;
    const float strength = m_inverseField ? m_mass * f : m_mass / f;
    p.velocity -= direction * (dt * strength);
  }
}
