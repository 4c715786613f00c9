#include "engine/flares/EntitySpriteCircle.h"

#include <cmath>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DrawContext.h"
#include "engine/sprites/EntitySpriteModifier.h"
#include "engine/sprites/SpriteMesh.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySpriteCircle, &CEntitySpriteCircle::Declare)

void CEntitySpriteCircle::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntitySpriteCircle, m_innerRadius, "Inner Radius");
  VG_PROPERTY(d, PropertyFloat, CEntitySpriteCircle, m_outerRadius, "Outer Radius");
  VG_PROPERTY(d, PropertyUInt, CEntitySpriteCircle, m_segmentsNum, "Segment Number");
}

uint32_t CEntitySpriteCircle::BuildCircle(VertexSprite* vertices) const {
  const SpriteImage image = DescribeSprite(GetSprite());
  if (!image.Drawable() || !(arcFraction > 0.0f)) return 0;
  const SpriteFrame frame = FrameOf(image);
  const Matrix3 world = GetWorldMatrix();
  const uint32_t color = PackVertexColor(m_color);
  const float inner = m_innerRadius * 0.5f, outer = m_outerRadius * 0.5f;
  const bool ring = IsRing();
  uint32_t count = 0;
  auto put = [&](Vector2 local) {
    const Vector2 p = world.TransformPoint(local);
    vertices[count++] = {p.x, p.y, color, frame.left + frame.width * (local.x + 0.5f),
                         frame.top + frame.height * (local.y + 0.5f)};
  };
  for (uint32_t j = 0; j < kSegments; ++j) {
    const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) / static_cast<float>(kSegments);
    const Vector2 direction{-std::cos(theta), -std::sin(theta)};
    put(direction * outer);
    if (ring) put(direction * inner);
  }
  return count;
}

void CEntitySpriteCircle::Draw(const Rect&, const DrawContext& context) {
  SpriteImage image;
  if (!context.Records() || !PrepareSpriteDraw(GetSprite(), image) || !(arcFraction > 0.0f)) return;
  const bool ring = IsRing();
  uint32_t first = 0;
  VertexSprite* vertices = context.AllocVertices<VertexSprite>(first, ring ? 2 * kSegments : kSegments);
  if (!vertices) return;
  const uint32_t count = BuildCircle(vertices);
  ApplySpriteModifiers(*this, vertices, count);
  SpriteMeshDraw draw;
  draw.source = this;
  draw.indexBuffer = ring ? context.Tables().HaloIndexBuffer() : context.Tables().FanIndexBuffer();
  draw.firstVertex = first;
  draw.triangles = ring ? 2 * kSegments : kSegments - 2;
  draw.blendMode = m_blendMode;
  draw.layer = GetLayer();
  draw.secondTexture = true;
  AddSpriteMesh(context, image, draw);
}
