#include "engine/flares/EntityFlare.h"

#include <cmath>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/scene/PropertyClamp.h"
#include "engine/sprites/SpriteMesh.h"

VG_DEFINE_REFLECTED_CLASS(CEntityFlare, &CEntityFlare::Declare)

namespace {

void Multiply(const float* a, const float* b, float* out) {
  for (int i = 0; i < 3; ++i) out[i] = a[i] * b[i];
}

}  // namespace

void CEntityFlare::Declare(ClassDescriptor& d) {
  using F = CEntityFlare;
  VG_PROPERTY(d, PropertyFloat, F, m_masterScale, "Master Scale");
  VG_PROPERTY(d, PropertyFloat3, F, m_masterRGB, "Master RGB");
  VG_PROPERTY(d, PropertyFloat, F, m_masterAlpha, "Master Alpha");
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, F, m_flareSprite, "Flare Sprite");
  VG_PROPERTY(d, PropertyFloat, F, m_flareRotation, "Flare Rotation");
  VG_PROPERTY(d, PropertyFloat, F, m_flareScale, "Flare Scale");
  VG_PROPERTY(d, PropertyFloat3, F, m_flareRGB, "Flare RGB");
  VG_PROPERTY(d, PropertyFloat, F, m_flareAlpha, "Flare Alpha");
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, F, m_raySprite, "Ray Sprite");
  VG_PROPERTY(d, PropertyInt, F, m_rayNumber, "Ray Number");
  VG_PROPERTY(d, PropertyFloat, F, m_rayRotation, "Ray Rotation");
  VG_PROPERTY(d, PropertyFloat, F, m_rayScale, "Ray Scale");
  VG_PROPERTY(d, PropertyFloat3, F, m_rayRGB, "Ray RGB");
  VG_PROPERTY(d, PropertyFloat, F, m_rayAlpha, "Ray Alpha");
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, F, m_haloSprite, "Halo Sprite");
  VG_PROPERTY(d, PropertyInt, F, m_haloNumber, "Halo Number");
}

void CEntityFlare::Start() {
  CEntityRenderable::Start();
  m_rayNumber = ClampProperty(this, "m_rayNumber", m_rayNumber, INT32_MIN, kMaxElements);
  m_haloNumber = ClampProperty(this, "m_haloNumber", m_haloNumber, INT32_MIN, kMaxElements);
}

void CEntityFlare::DrawElement(const DrawContext& context, const SpriteImage& image, const Element& element) {
  uint32_t first = 0;
  VertexSprite* quad = context.AllocVertices<VertexSprite>(first, 4);
  if (!quad) return;
  const float size = image.scale * element.scale * m_masterScale;
  const float w = static_cast<float>(image.width) * size, h = static_cast<float>(image.height) * size;
  const SpriteFrame frame = FrameOf(image);
  const uint32_t color = PackVertexColor(Color(element.rgb[0], element.rgb[1], element.rgb[2], element.alpha));
  const float radians = element.rotation * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  // The quad turned about the element's position, its corner at pivot x size.
  for (int corner = 0; corner < 4; ++corner) {
    const float x = (element.pivot.x + static_cast<float>(corner & 1)) * w;
    const float y = (element.pivot.y + static_cast<float>(corner >> 1)) * h;
    const float u = frame.left + ((corner & 1) ? frame.width : 0.0f);
    const float v = frame.top + ((corner >> 1) ? 0.0f : frame.height);
    quad[corner] = {element.position.x + x * c - y * s, element.position.y + x * s + y * c, color, u, v};
  }
  SpriteMeshDraw draw;
  draw.source = this;
  draw.indexBuffer = context.Tables().QuadIndexBuffer(1);
  draw.firstVertex = first;
  draw.triangles = 2;
  draw.blendMode = kBlendAlphaAdditive;
  draw.layer = GetLayer();
  draw.secondTexture = true;
  AddSpriteMesh(context, image, draw);
}

void CEntityFlare::Draw(const Rect&, const DrawContext& context) {
  if (!context.Records() || !(m_masterAlpha > 0.0f)) return;
  const Vector2 position = GetWorldPosition();
  SpriteImage image;
  if (m_flareAlpha > 0.0f && PrepareSpriteDraw(m_flareSprite.Get(), image)) {
    Element flare;
    flare.position = position;
    flare.rotation = m_flareRotation;
    flare.scale = m_flareScale;
    flare.pivot = {-0.5f, -0.5f};
    Multiply(m_masterRGB, m_flareRGB, flare.rgb);
    flare.alpha = m_flareAlpha * m_masterAlpha;
    DrawElement(context, image, flare);
  }
  if (m_rayAlpha > 0.0f && PrepareSpriteDraw(m_raySprite.Get(), image)) {
    const int32_t rays = std::min(m_rayNumber, kMaxElements);
    for (int32_t i = 0; i < rays; ++i) {
      Element ray;
      ray.position = position;
      ray.rotation = 360.0f / static_cast<float>(rays) * static_cast<float>(i) + m_rayRotation;
      ray.scale = m_rayScale;
      ray.pivot = {0.0f, -0.5f};
      Multiply(m_masterRGB, m_rayRGB, ray.rgb);
      ray.alpha = m_rayAlpha * m_masterAlpha;
      DrawElement(context, image, ray);
    }
  }
  const int32_t halos = std::min(m_haloNumber, kMaxElements);
  if (halos <= 0 || !PrepareSpriteDraw(m_haloSprite.Get(), image)) return;
  const Vector2 mirror{kMirrorX, kMirrorY};
  const Vector2 along = position - mirror;
  for (int32_t i = 0; i < halos; ++i) {
    // A single halo sits at the row's start.
    const float t = halos > 1 ? static_cast<float>(i) / static_cast<float>(halos - 1) : 0.0f;
    const float alpha = haloAlpha.Evaluate(t);
    if (!(alpha > 0.0f)) continue;
    Element halo;
    halo.position = mirror + along * haloPosition.Evaluate(t);
    halo.rotation = haloRotation.Evaluate(t);
    halo.scale = haloScale.Evaluate(t);
    halo.pivot = {-0.5f, -0.5f};
    const float tint[3] = {haloColor.Evaluate(t, 0), haloColor.Evaluate(t, 1), haloColor.Evaluate(t, 2)};
    Multiply(m_masterRGB, tint, halo.rgb);
    halo.alpha = alpha * m_masterAlpha;
    DrawElement(context, image, halo);
  }
}
