#pragma once

#include <cstdint>

#include "engine/flares/HaloCurve.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"

struct SpriteImage;

// A lens flare at the entity's world position: a central glow, a fan of rays
// around it and a row of halos on the line from the flare through the point
// (160, 240) to its mirror image, all added to what is below. The halos follow
// five curves over t = 0..1 along that row (rotation, position factor, scale,
// colour, alpha); the position factor runs from 1 (at the flare) to -1.
class CEntityFlare : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityFlare)

 public:
  static constexpr int32_t kMaxElements = 64;
  static constexpr float kMirrorX = 160.0f;
  static constexpr float kMirrorY = 240.0f;

  // One quad of the flare, before it is queued.
  struct Element {
    Vector2 position;
    float rotation = 0.0f;  // degrees
    float scale = 1.0f;
    Vector2 pivot;  // in units of the quad's size
    float rgb[3] = {1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
  };

  // Holds the template's ray and halo counts to at most 64.
  void Start() override;
  void Draw(const Rect& view, const DrawContext& draw) override;

  float m_masterScale = 1.0f;
  float m_masterRGB[3] = {1.0f, 1.0f, 1.0f};
  float m_masterAlpha = 1.0f;
  ResourceRef<CResourceSprite> m_flareSprite;
  float m_flareRotation = 0.0f;
  float m_flareScale = 1.0f;
  float m_flareRGB[3] = {1.0f, 1.0f, 1.0f};
  float m_flareAlpha = 1.0f;
  ResourceRef<CResourceSprite> m_raySprite;
  int32_t m_rayNumber = 4;
  float m_rayRotation = 0.0f;
  float m_rayScale = 1.0f;
  float m_rayRGB[3] = {1.0f, 1.0f, 1.0f};
  float m_rayAlpha = 1.0f;
  ResourceRef<CResourceSprite> m_haloSprite;
  int32_t m_haloNumber = 4;

  HaloCurve haloRotation{1, {{0.0f, {0.0f}}}};
  HaloCurve haloPosition{1, {{0.0f, {1.0f}}, {1.0f, {-1.0f}}}};
  HaloCurve haloScale{1, {{0.0f, {1.0f}}}};
  HaloCurve haloColor{3, {{0.0f, {1.0f, 1.0f, 1.0f}}}};
  HaloCurve haloAlpha{1, {{0.0f, {1.0f}}}};

 private:
  static void Declare(ClassDescriptor& descriptor);
  void DrawElement(const DrawContext& context, const SpriteImage& image, const Element& element);
};
