#pragma once

#include <cstdint>

#include "engine/particles/EntityParticleModifier.h"

// Steers the particles along a noise flow field: each particle's velocity moves
// by m_alpha toward m_force x the field at its position (scaled down by
// m_spacing and scrolled by m_offset). The field drifts with m_speed and moves
// through seeded slices with m_time.
class CEntityParticleVectorField : public CEntityParticleModifier {
  VG_REFLECTED_CLASS(CEntityParticleVectorField)

 public:
  enum Noise : int32_t {
    kNoiseFine = 0,
    kNoisePerlin32 = 1,
    kNoisePerlin8 = 2,
    kNoiseValue = 3,
    kNoiseDerivatives = 4,
    kNoiseValues = 5,
  };

  // Holds the template's spacing (at least 1) and step (at least 0.001).
  void Start() override;
  // Advances the offset and the time.
  void Update(float dt) override;
  void ModifyParticles(CEntityParticleEmitter& emitter, float dt) override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  // The field at a world point (before m_force).
  Vector2 FieldAt(Vector2 position) const;

  int32_t m_spacing = 16;
  float m_h = 0.5f;
  int32_t m_seed = 0;
  float m_force = 1.0f;
  float m_alpha = 1.0f;
  Vector2 m_speed{1.0f, 0.0f};
  Vector2 m_offset;
  float m_timeSpeed = 0.0f;
  float m_time = 0.0f;
  int32_t m_octaves = 1;
  int32_t m_viewSamples = 1;
  int32_t m_noise = kNoiseFine;

 private:
  static void Declare(ClassDescriptor& descriptor);
  // One octave of the chosen noise at lattice point (x, y) for seed, the slices blended by t.
  Vector2 Octave(float x, float y, int32_t seed, float t, float h) const;
};
