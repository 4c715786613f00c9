#pragma once

#include "engine/sprites/EntitySpriteModifier.h"

// The modifiers that rewrite a grid's vertex positions. Only its subclasses are made.
class CEntitySpriteModifierPosition : public CEntitySpriteModifier {
  VG_REFLECTED_CLASS(CEntitySpriteModifierPosition)
};

// Displaces the grid along the gradient of a moving 3-D value noise. Pin
// children hold areas still; a scale child scales the displacement.
class CEntitySpriteModifierNoise : public CEntitySpriteModifierPosition {
  VG_REFLECTED_CLASS(CEntitySpriteModifierNoise)

 public:
  CEntitySpriteModifierNoise();
  void Update(float dt) override;
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  Vector2 m_displacment{1.0f, 1.0f};
  Vector2 m_speed{1.0f, 1.0f};
  Vector2 m_offset;
  int32_t m_seed = 0;
  float m_spacing = 16.0f;
  float m_h = 0.5f;  // stored for templates; the displacement does not use it

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Bends the grid along the cubic curve through its first four control-point
// children: local y from -1 to 1 runs along the curve, local x is the distance
// across it. Fewer than four control points leave the grid as it is.
class CEntitySpriteModifierCurve : public CEntitySpriteModifierPosition {
  VG_REFLECTED_CLASS(CEntitySpriteModifierCurve)

 public:
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;
};

// Free-form deformation: a 4 x 4 grid of Bezier control points over the
// modifier's unit frame (its local transform, corners at -1 and 1) bends the
// vertices inside it; points outside keep their offset from the frame's border.
class CEntitySpriteModifierFFD : public CEntitySpriteModifierPosition {
  VG_REFLECTED_CLASS(CEntitySpriteModifierFFD)

 public:
  static constexpr uint32_t kPointCount = 16;
  CEntitySpriteModifierFFD();
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;
  // The deformed position of unit-square point (s, t), both in 0..1.
  Vector2 Evaluate(float s, float t) const;

  Vector2 m_points[kPointCount];

 private:
  static void Declare(ClassDescriptor& descriptor);
};
