#pragma once

#include "engine/sprites/EntitySpriteModifierColor.h"

// Multiplies vertex colours by a gradient from m_color[1] to m_color[0]:
// bottom to top of the unit square, or rim to centre of the unit circle.
class CEntitySpriteModifierGradient : public CEntitySpriteModifierColor {
  VG_REFLECTED_CLASS(CEntitySpriteModifierGradient)

 public:
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  Color m_color[2] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
  bool m_radial = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
