#pragma once

#include <cstdint>
#include <vector>

#include "core/GrowableArray.h"
#include "engine/particles/Particle.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"

class CEntityParticleModifier;

// A particle effect: a fixed-capacity array of particles spawned at a rate (or
// in bursts on a CEventParticleBurst), integrated every frame while the emitter
// is visible (or always with m_tickAlways) and drawn as textured quads of one
// sprite. Particle modifier children change the simulation; sprite modifier
// children change the drawn quads.
class CEntityParticleEmitter : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityParticleEmitter)

 public:
  static constexpr int32_t kMaxParticles = 128;
  static constexpr int32_t kOverLifePoints = 4;
  static constexpr float kMinWarmupDelta = 0.05f;
  static constexpr int32_t kMaxWarmupSteps = 600;

  enum SpawnType : int32_t { kSpawnNormal = 0, kSpawnSuper = 1 };
  enum SpawnShape : int32_t { kShapeBox = 0, kShapeElipse = 1, kShapeRing = 2 };
  enum VelocityDir : int32_t { kVelocityFixed = 0, kVelocityOuter = 1 };

  CEntityParticleEmitter();

  // Holds the template's values to what the simulation can run with, then
  // allocates the particles and runs the warm-up.
  void Start() override;
  void Update(float dt) override;
  void Draw(const Rect& view, const DrawContext& draw) override;
  // A burst spawns trunc(m_spawnRate) particles and is not passed on.
  int HandleEvent(CEntity* sender, CEvent* event) override;
  Rect GetLocalBounds() const override;
  Rect GetWorldBounds() const override;
  // With "r_show_particles" set, also a cross over every live particle.
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;
  const char* GetDebugClassName(char* buffer, size_t size) const override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // Reallocates (dropping every particle) and warms up when the capacity changed.
  void EnsureCapacity();
  // One simulation step of dt seconds: remove the dead, integrate, modify, spawn.
  void Step(float dt);
  // Spawns up to count particles (fewer when full; "Super" rules apply).
  void Spawn(uint32_t count);
  void Burst();

  uint32_t Capacity() const { return static_cast<uint32_t>(particles.size()); }
  uint32_t LiveCount() const { return liveCount; }
  Particle* Particles() { return particles.data(); }
  const Particle* Particles() const { return particles.data(); }
  // The animation grid of the first sprite-sheet child: sets and frames per side (1, 1 without one).
  void SheetGrid(uint32_t& sets, uint32_t& frames) const;

  int32_t m_blendMode = 2;
  ResourceRef<CResourceSprite> m_sprite;
  bool m_frontToBack = true;
  bool m_tickAlways = false;
  bool m_localSpace = false;
  bool m_modifiers = true;
  int32_t m_spawnType = kSpawnNormal;
  int32_t m_spawnShape = kShapeBox;
  Vector2 m_spawnBox{5.0f, 5.0f};
  float m_spawnRate = 1.0f;
  float m_spawnMultiplier = 1.0f;
  float m_timeMultiplier = 1.0f;
  int32_t m_maxParticleCount = kMaxParticles;
  float m_warmupTime = 0.0f;
  float m_warmupDelta = 1.0f / 15.0f;
  Vector2 m_pivot;
  float m_cone = 0.0f;
  float m_coneRange = 10.0f;
  float m_life = 1.0f;
  float m_lifeRange = 0.2f;
  float m_size = 5.0f;
  float m_sizeRange = 0.2f;
  float m_mass = 0.0f;
  float m_velocity = 10.0f;
  float m_velocityRange = 0.5f;
  int32_t m_velocityDir = kVelocityFixed;
  float m_rotationRate = 0.0f;
  float m_rotationRateRange = 60.0f;
  int32_t m_colorOverLifePoints = 2;
  Color m_colorOverLife[kOverLifePoints];
  int32_t m_sizeOverLifePoints = 4;
  float m_sizeOverLife[kOverLifePoints] = {1.0f, 1.25f, 1.5f, 1.75f};
  float m_fadeInTime = 0.1f;
  float m_fadeOutTime = 0.1f;
  bool m_motionDeform = false;
  Vector2 m_motionDeformScale{1.0f, 1.0f};
  Vector2 m_motionDeformVelocity{1.0f, 1.0f};
  float m_damping = 0.0f;
  bool m_rotationRandom = false;
  float m_velocityFactor = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
  void ClampTemplateValues();
  void WarmUp();
  void RemoveDead();
  void Integrate(Particle& particle, float dt, const Color& inherited, float scaleX) const;
  void CollectModifiers();
  // The number of particles the accumulator releases after dt more seconds.
  float SpawnCountAfter(float dt);
  // One new particle at origin, turned by turn (radians).
  void SpawnOne(Particle& particle, Vector2 origin, float turn, Vector2 halfExtents, float speedBase) const;

  std::vector<Particle> particles;
  uint32_t liveCount = 0;
  float spawnAccumulator = 0.0f;
  Vector2 lastSpawnPosition;
  GrowableArray<CEntityParticleModifier*> modifiers;  // refilled each step, kept to avoid allocating
};
