#pragma once

#include <cstdint>

#include "engine/render/VertexFormat.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"

// An orbit line: a textured ring, or an arc of one, around the entity's origin.
// The sprite's left and right edges cap the arc's ends, its middle runs along
// it; its top edge is outside, its bottom edge inside. 0 turns is at local
// (0, -r), a quarter turn at (-r, 0).
class CEntityOrbit : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityOrbit)

 public:
  static constexpr uint32_t kMaxSegments = 512;

  // Holds the segment count to what one strip can draw.
  void Start() override;
  void Draw(const Rect& view, const DrawContext& draw) override;
  Rect GetLocalBounds() const override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  uint32_t Segments() const;
  // The 2 x (segments + 1) vertices (outer, inner per step) in world space; false without a drawable sprite.
  bool BuildRing(VertexSprite* vertices) const;

  float m_radius = 256.0f;
  float m_thickness = 8.0f;
  uint32_t m_segmentsNum = 32;
  float m_start = 0.0f;
  float m_end = 1.0f;
  ResourceRef<CResourceSprite> m_sprite;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
