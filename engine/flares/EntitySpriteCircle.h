#pragma once

#include <cstdint>

#include "engine/render/VertexFormat.h"
#include "engine/sprites/EntitySprite.h"

// The sprite's image cut to a ring (inner radius above 0) or a disc of 16
// segments around the entity's origin; an outer radius of 1 spans the image
// exactly. The vertices pass through the sprite modifier children before they
// are queued. m_segmentsNum is kept for the data; the ring always has 16 segments.
class CEntitySpriteCircle : public CEntitySprite {
  VG_REFLECTED_CLASS(CEntitySpriteCircle)

 public:
  static constexpr uint32_t kSegments = 16;

  void Draw(const Rect& view, const DrawContext& draw) override;
  // The ring's 32 or the disc's 16 vertices in world space; 0 without a drawable sprite.
  uint32_t BuildCircle(VertexSprite* vertices) const;
  bool IsRing() const { return m_innerRadius > 0.0f; }

  float m_innerRadius = 0.0f;
  float m_outerRadius = 1.0f;
  uint32_t m_segmentsNum = 8;

 private:
  static void Declare(ClassDescriptor& descriptor);

  float arcFraction = 1.0f;  // the whole circle
};
