#pragma once

#include <cstdint>

#include "engine/particles/EntityParticleModifier.h"

// Plays sprite-sheet frames on the particles: the sheet is sets x sets groups of
// frames x frames cells; each new particle picks a random set (and, with
// m_animationFramesRandomness, a random first frame), then steps through its
// set m_animationFPS times over its life.
class CEntityParticleAnimate : public CEntityParticleModifier {
  VG_REFLECTED_CLASS(CEntityParticleAnimate)

 public:
  static constexpr int32_t kMaxGrid = 4;

  // Holds the template's grid sizes to 1..4.
  void Start() override;
  void OnSpawned(CEntityParticleEmitter& emitter, uint32_t first, float dt) override;
  void ModifyParticles(CEntityParticleEmitter& emitter, float dt) override;

  uint32_t Sets() const;
  uint32_t Frames() const;

  float m_animationFPS = 30.0f;
  int32_t m_animationSets = 1;
  int32_t m_animationFrames = 2;
  bool m_animationFramesRandomness = true;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
