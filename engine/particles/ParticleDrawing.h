#pragma once

#include <cstdint>

#include "core/Matrix3.h"
#include "core/Rect.h"
#include "core/Vector2.h"

class CEntityParticleEmitter;
class CEntityRenderable;
class CResourceSprite;
struct DrawContext;

// How particles are drawn: the emitter's own look, or a render child's.
struct ParticleLook {
  const CResourceSprite* sprite = nullptr;
  int32_t blendMode = 2;
  bool frontToBack = true;
  bool localSpace = false;
  Vector2 pivot;
};

// Queues emitter's live particles as quads of look's sprite on drawer's layer,
// colour and parallax depth: each particle a quad of its size (wide by the
// sprite's aspect), turned by its rotation, showing its sprite-sheet cell; the
// emitter's enabled sprite modifiers then rewrite the quads. Nothing when
// "r_draw_particles" is 0, without particles or without a texture.
void DrawParticles(const CEntityParticleEmitter& emitter, const CEntityRenderable& drawer, const ParticleLook& look,
                   const DrawContext& context);

// The box around the emitter's live particles, grown by the largest particle; for
// local-space particles, the box of its corners through world.
Rect ParticleWorldBounds(const CEntityParticleEmitter& emitter, bool localSpace, const Matrix3& world);
