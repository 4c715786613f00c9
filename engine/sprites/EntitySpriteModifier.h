#pragma once

#include <cstdint>

#include "engine/render/VertexFormat.h"
#include "engine/scene/EntityPlacable.h"

// A child of a sprite that rewrites the sprite's freshly built vertex grid
// (world coordinates, row-major, row 0 at the quad's bottom edge) every time
// the sprite draws. Its own transform is the frame it works in.
class CEntitySpriteModifier : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntitySpriteModifier)

 public:
  // extra is always 0 for sprites.
  virtual void Apply(VertexSprite* vertices, uint32_t count, int32_t extra);

  bool m_enabled = true;

 protected:
  // A world point in the modifier's own space (its inverse world matrix).
  static Vector2 ToLocal(const Matrix3& inverseWorld, const VertexSprite& vertex) {
    return inverseWorld.TransformPoint({vertex.x, vertex.y});
  }

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Runs every enabled sprite modifier among owner's children, in child order, over count vertices.
void ApplySpriteModifiers(const CEntity& owner, VertexSprite* vertices, uint32_t count);
