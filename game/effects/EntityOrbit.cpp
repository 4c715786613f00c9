/*
 * Draws a ring, or an arc of one, as a textured triangle strip. Draw reserves the vertices,
 * BuildRing fills them with pairs of outer and inner points along the arc, and the shared strip
 * index buffer joins them. Both take their count from Segments, so the reserved room and the
 * written vertices agree.
 */
#include "game/effects/EntityOrbit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/scene/PropertyClamp.h"
#include "engine/sprites/SpriteMesh.h"

VG_DEFINE_REFLECTED_CLASS(CEntityOrbit, &CEntityOrbit::Declare)

void CEntityOrbit::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityOrbit, m_radius, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityOrbit, m_thickness, nullptr);
  VG_PROPERTY(d, PropertyUInt, CEntityOrbit, m_segmentsNum, nullptr)->SetRange(1.0f, kMaxSegments, 1.0f);
  VG_PROPERTY(d, PropertyFloat, CEntityOrbit, m_start, nullptr);
  VG_PROPERTY(d, PropertyFloat, CEntityOrbit, m_end, nullptr);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CEntityOrbit, m_sprite, nullptr);
}

void CEntityOrbit::Start() {
  CEntityRenderable::Start();
  m_segmentsNum = static_cast<uint32_t>(ClampProperty(this, "m_segmentsNum", m_segmentsNum, 1, kMaxSegments));
}

// Clamped at each use because the field can change after Start; at least 1 also keeps BuildRing
// from dividing by zero.
uint32_t CEntityOrbit::Segments() const { return std::clamp<uint32_t>(m_segmentsNum, 1, kMaxSegments); }

// The caller provides room for 2 * (Segments() + 1) vertices. Nothing is written when the result
// is false.
bool CEntityOrbit::BuildRing(VertexSprite* vertices) const {
  const SpriteImage image = DescribeSprite(m_sprite.Get());
  if (!image.Drawable()) return false;
  const SpriteFrame frame = FrameOf(image);
  const Matrix3 world = GetWorldMatrix();
  const uint32_t color = PackVertexColor(GetColor());
  const uint32_t n = Segments();
  const float inner = m_radius - m_thickness / 2.0f, outer = m_radius + m_thickness / 2.0f;
  for (uint32_t k = 0; k <= n; ++k) {
    // Start and end are in turns, so 0 to 1 is a full circle. From 0 to 0.5 with 8 segments, k = 4
    // lies at 0.25.
    const float turn = m_start + static_cast<float>(k) / static_cast<float>(n) * (m_end - m_start);
    const float theta = turn * 2.0f * std::numbers::pi_v<float>;
    // Turn 0 points along -y and turn 0.25 along -x.
    const Vector2 direction{-std::sin(theta), -std::cos(theta)};
    // The two end segments show the halves of the picture; those between repeat its middle column,
    // so the ends are not stretched along the arc.
    const float u = k == 0 ? frame.left : (k == n ? frame.left + frame.width : frame.left + frame.width / 2.0f);
    const Vector2 o = world.TransformPoint(direction * outer);
    const Vector2 i = world.TransformPoint(direction * inner);
    vertices[2 * k] = {o.x, o.y, color, u, frame.top};
    vertices[2 * k + 1] = {i.x, i.y, color, u, frame.top + frame.height};
  }
  return true;
}

void CEntityOrbit::Draw(const Rect&, const DrawContext& context) {
  SpriteImage image;
  if (!context.Records() || !PrepareSpriteDraw(m_sprite.Get(), image)) return;
  const uint32_t n = Segments();
  uint32_t first = 0;
  // One pair more than there are segments: 8 segments need 18 vertices and make 16 triangles.
  VertexSprite* vertices = context.AllocVertices<VertexSprite>(first, 2 * (n + 1));
  if (!vertices || !BuildRing(vertices)) return;
  SpriteMeshDraw draw;
  draw.source = this;
  draw.indexBuffer = context.Tables().StripIndexBuffer();
  draw.firstVertex = first;
  draw.triangles = 2 * n;
  draw.blendMode = 3;  // the ring pictures add their light
  draw.layer = GetLayer();
  AddSpriteMesh(context, image, draw);
}

Rect CEntityOrbit::GetLocalBounds() const {
  if (!m_sprite.Get()) return CEntityRenderable::GetLocalBounds();
  // Covers the full circle even when just an arc is drawn.
  const float extent = m_radius + m_thickness / 2.0f;
  return Rect(-extent, -extent, extent, extent);
}

const char* CEntityOrbit::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%s", m_sprite.Get() ? m_sprite->GetName() : "");
  return buffer;
}
