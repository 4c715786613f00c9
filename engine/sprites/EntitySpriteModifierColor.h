#pragma once

#include "engine/noise/NoiseField.h"
#include "engine/sprites/EntitySpriteModifier.h"

// The modifiers that rewrite a grid's vertex colours. Only its subclasses are made.
class CEntitySpriteModifierColor : public CEntitySpriteModifier {
  VG_REFLECTED_CLASS(CEntitySpriteModifierColor)

 protected:
  // A packed vertex colour as floats in 0..1 (R in the lowest byte).
  static Color Unpack(uint32_t packed);
};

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

// A random tint: colour = add + mul x colour, with add and mul drawn per
// channel between their limits at start and whenever m_reset is set.
class CEntitySpriteModifierRandomColor : public CEntitySpriteModifierColor {
  VG_REFLECTED_CLASS(CEntitySpriteModifierRandomColor)

 public:
  void Start() override;
  void Update(float dt) override;
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;
  // Draws m_colorAdd and m_colorMul again.
  void DrawColors();

  bool m_reset = false;
  Color m_colorAddMin{0.0f, 0.0f, 0.0f, 0.0f};
  Color m_colorAddMax{0.0f, 0.0f, 0.0f, 0.0f};
  Color m_colorMulMin{0.8f, 0.8f, 0.8f, 0.8f};
  Color m_colorMulMax{1.0f, 1.0f, 1.0f, 1.0f};
  Color m_colorAdd{0.0f, 0.0f, 0.0f, 0.0f};
  Color m_colorMul{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Tints vertex colours by a moving value-noise field, between m_colorMin and
// m_colorMax, either multiplying (Modulate) or adding (Add).
class CEntitySpriteModifierNoiseColor : public CEntitySpriteModifierColor {
  VG_REFLECTED_CLASS(CEntitySpriteModifierNoiseColor)

 public:
  enum Mode : int32_t { kModulate = 0, kAdd = 1 };

  void Update(float dt) override;
  void Apply(VertexSprite* vertices, uint32_t count, int32_t extra) override;

  Color m_colorBase{1.0f, 1.0f, 1.0f, 1.0f};  // stored for templates; not applied
  Color m_colorMin{1.0f, 1.0f, 1.0f, 1.0f};
  Color m_colorMax{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t m_mode = kModulate;
  CNoiseField m_noise;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
