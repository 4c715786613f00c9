/*
 * Gives an emitter's particles an additional look without simulating anything. Each call looks up
 * the parent afresh and treats a parent of another type like a missing one, so the entity can be
 * moved in the tree freely. Drawing and world bounds read the emitter's particles but use this
 * entity's own settings, while the local bounds are the emitter's.
 */
#include "engine/particles/EntityParticleRender.h"

#include <cstdio>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/particles/ParticleDrawing.h"
#include "engine/render/BlendMode.h"
#include "engine/resources/PropertyResource.h"

VG_DEFINE_REFLECTED_CLASS(CEntityParticleRender, &CEntityParticleRender::Declare)

void CEntityParticleRender::Declare(ClassDescriptor& d) {
  using R = CEntityParticleRender;
  VG_PROPERTY(d, PropertyEnum, R, m_blendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kBlendModeCount);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, R, m_sprite, "Particle Resource");
  VG_PROPERTY(d, PropertyBool, R, m_frontToBack, "Front to Back");
  VG_PROPERTY(d, PropertyBool, R, m_localSpace, "Local Space");
  VG_PROPERTY(d, PropertyVector2, R, m_pivot, nullptr);
}

void CEntityParticleRender::Draw(const Rect&, const DrawContext& draw) {
  const CEntityParticleEmitter* emitter = ObjectCast<CEntityParticleEmitter>(m_parent);
  if (!emitter) return;
  // The look is rebuilt for each draw, so property edits show at once.
  const ParticleLook look{m_sprite.Get(), m_blendMode, m_frontToBack, m_localSpace, m_pivot};
  DrawParticles(*emitter, *this, look, draw);
}

Rect CEntityParticleRender::GetLocalBounds() const {
  const CEntityParticleEmitter* emitter = ObjectCast<CEntityParticleEmitter>(m_parent);
  return emitter ? emitter->GetLocalBounds() : CEntityRenderable::GetLocalBounds();
}

Rect CEntityParticleRender::GetWorldBounds() const {
  const CEntityParticleEmitter* emitter = ObjectCast<CEntityParticleEmitter>(m_parent);
  // With no live particles there is nothing to enclose, so the base class bounds stand in.
  if (!emitter || emitter->LiveCount() == 0) return CEntityRenderable::GetWorldBounds();
  // Uses this entity's m_localSpace and matrix rather than the emitter's, to match what Draw hands
  // on.
  return ParticleWorldBounds(*emitter, m_localSpace, GetWorldMatrix());
}

const char* CEntityParticleRender::GetDebugClassName(char* buffer, size_t size) const {
  // A zero size leaves the buffer unwritten, without even a terminator.
  if (size) snprintf(buffer, size, "Render");
  return buffer;
}
