#pragma once

#include "engine/sprites/EntitySpriteModifier.h"

// The modifiers that rewrite a grid's texture coordinates. Only its subclasses are made.
class CEntitySpriteModifierUVs : public CEntitySpriteModifier {
  VG_REFLECTED_CLASS(CEntitySpriteModifierUVs)
};

// A spherical lens over texture coordinates around the modifier's position.
class CEntitySpriteModifierSpherize : public CEntitySpriteModifierUVs {
  VG_REFLECTED_CLASS(CEntitySpriteModifierSpherize)

 public:
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  float m_strength = 1.0f;
  float m_power = 2.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Maps texture coordinates as if the unit circle around the modifier were a
// sphere seen from the front (m_zscale flattens or deepens it).
class CEntitySpriteModifierSphere2D : public CEntitySpriteModifierUVs {
  VG_REFLECTED_CLASS(CEntitySpriteModifierSphere2D)

 public:
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  float m_zscale = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Scrolls texture coordinates by an offset moving at m_speed (texture units
// per second). The offset is kept within +-16 so coordinates keep their precision.
class CEntitySpriteModifierScroll : public CEntitySpriteModifierUVs {
  VG_REFLECTED_CLASS(CEntitySpriteModifierScroll)

 public:
  static constexpr float kWrap = 16.0f;
  void Update(float dt) override;
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  Vector2 m_speed{1.0f, 0.0f};
  Vector2 m_offset;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Turns texture coordinates about (0.5, 0.5) by an angle (radians) advancing at m_speed per second.
class CEntitySpriteModifierRotate : public CEntitySpriteModifierUVs {
  VG_REFLECTED_CLASS(CEntitySpriteModifierRotate)

 public:
  void Update(float dt) override;
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  float m_speed = 1.0f;
  float m_offset = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Moves, turns and scales the texture of its parent sprite by its own
// position (in units of the parent's quad), rotation and scale. Does nothing
// unless its parent is a sprite.
class CEntitySpriteModifierUVTransform : public CEntitySpriteModifierUVs {
  VG_REFLECTED_CLASS(CEntitySpriteModifierUVTransform)

 public:
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;
  // The parent's quad scaled by this entity's scale; empty without a sprite parent.
  Rect GetLocalBounds() const override;
  // The texture-space transform for a parent quad of the given size.
  Matrix3 TextureTransform(float quadWidth, float quadHeight) const;
};
