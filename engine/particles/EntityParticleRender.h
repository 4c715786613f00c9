#pragma once

#include <cstdint>

#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"

// Draws its parent emitter's particles a second time, with its own sprite,
// blend mode, order and pivot. It has no particles of its own; under anything
// but an emitter it draws nothing.
class CEntityParticleRender : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityParticleRender)

 public:
  void Draw(const Rect& view, const DrawContext& draw) override;
  Rect GetLocalBounds() const override;
  Rect GetWorldBounds() const override;
  const char* GetDebugClassName(char* buffer, size_t size) const override;

  int32_t m_blendMode = 2;
  ResourceRef<CResourceSprite> m_sprite;
  bool m_frontToBack = true;
  bool m_localSpace = false;
  Vector2 m_pivot;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
