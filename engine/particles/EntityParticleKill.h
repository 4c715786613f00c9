#pragma once

#include <cstdint>

#include "engine/particles/EntityParticleModifier.h"

// A shape in the modifier's own frame (half-extents m_size). A box kills the
// particles on its solid side (inside or outside); an ellipse never kills but
// bounces the particles on its solid side that move deeper into it, reversing
// their velocity across the rim scaled by m_restitution.
class CEntityParticleKill : public CEntityParticleModifier {
  VG_REFLECTED_CLASS(CEntityParticleKill)

 public:
  enum Shape : int32_t { kShapeBox = 0, kShapeElipse = 1 };
  enum Solid : int32_t { kSolidInside = 0, kSolidOutside = 1 };

  void ModifyParticles(CEntityParticleEmitter& emitter, float dt) override;

  int32_t m_shape = kShapeBox;
  int32_t m_solid = kSolidInside;
  Vector2 m_size{10.0f, 10.0f};
  float m_restitution = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
  void KillInBox(CEntityParticleEmitter& emitter, const Matrix3& inverse) const;
  void BounceOnEllipse(CEntityParticleEmitter& emitter, const Matrix3& inverse, const Matrix3& frame) const;
};
