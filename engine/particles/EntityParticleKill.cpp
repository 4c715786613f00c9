/*
 * Applies a box or ellipse to the emitter's live particles. ModifyParticles picks the frame the
 * particle positions are stored in and hands its inverse to one of two passes, which test each
 * particle in the shape's own axes. The box pass ends lives, while the ellipse pass changes
 * velocities and leaves positions alone, so m_restitution has no effect on a box.
 */
#include "engine/particles/EntityParticleKill.h"

#include <cmath>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/particles/EntityParticleEmitter.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleKill, &CEntityParticleKill::Declare)

namespace {
const char* const kShapeLabels[] = {"Box", "Elipse"};
const char* const kSolidLabels[] = {"Inside", "Outside"};
}  // namespace

void CEntityParticleKill::Declare(ClassDescriptor& d) {
  using K = CEntityParticleKill;
  VG_PROPERTY(d, PropertyEnum, K, m_shape, nullptr)->SetLabels(kShapeLabels, 2);
  VG_PROPERTY(d, PropertyEnum, K, m_solid, nullptr)->SetLabels(kSolidLabels, 2);
  VG_PROPERTY(d, PropertyVector2, K, m_size, nullptr);
  VG_PROPERTY(d, PropertyFloat, K, m_restitution, nullptr)->SetRange(0.0f, 2.0f, 0.01f);
}

void CEntityParticleKill::ModifyParticles(CEntityParticleEmitter& emitter, float) {
  // Local-space particles live in the emitter's frame, where the modifier's own transform is its local one.
  const Matrix3 frame = emitter.m_localSpace ? GetLocalMatrix() : GetWorldMatrix();
  const Matrix3 inverse = frame.Inverse();
  if (m_shape == kShapeElipse)
    BounceOnEllipse(emitter, inverse, frame);
  else
    KillInBox(emitter, inverse);
}

void CEntityParticleKill::KillInBox(CEntityParticleEmitter& emitter, const Matrix3& inverse) const {
  const bool killInside = m_solid == kSolidInside;
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    const Vector2 q = inverse.TransformPoint(p.position);
    const bool inside = std::fabs(q.x) <= m_size.x && std::fabs(q.y) <= m_size.y;
    // The particle is just marked as finished and stays in the array, so the live count and
    // indices hold for the rest of the loop.
    if (inside == killInside) p.age = 1.0f;
  }
}

void CEntityParticleKill::BounceOnEllipse(CEntityParticleEmitter& emitter, const Matrix3& inverse,
                                          const Matrix3& frame) const {
  // The squared half-extents are divisors below, so a flat ellipse is skipped.
  if (m_size.x == 0.0f || m_size.y == 0.0f) return;
  const float sx2 = m_size.x * m_size.x, sy2 = m_size.y * m_size.y;
  const bool solidInside = m_solid == kSolidInside;
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    Particle& p = emitter.Particles()[i];
    const Vector2 q = inverse.TransformPoint(p.position);
    const bool inside = q.x * q.x / sx2 + q.y * q.y / sy2 < 1.0f;
    if (inside != solidInside) continue;
    // The gradient of the ellipse equation points away from the centre; it is turned back into the
    // particles' frame because velocities are kept there.
    Vector2 normal = frame.TransformVector({2.0f * q.x / sx2, 2.0f * q.y / sy2});
    const float length = normal.Length();
    // A particle exactly at the centre has a zero gradient and so no direction to bounce in; the
    // negated test also drops NaN.
    if (!(length > 0.0f)) continue;
    // The rim's normal pointing out of the solid side: away from the centre for a solid inside.
    normal = normal * ((solidInside ? 1.0f : -1.0f) / length);
    const float across = p.velocity.Dot(normal);
    if (!(across < 0.0f)) continue;
    // With across = -10 and m_restitution = 0.5 this adds 15 along the normal, leaving +5; the
    // speed along the rim is untouched.
    p.velocity -= normal * (across * (1.0f + m_restitution));
  }
}
