#include "engine/sprites/EntitySprite.h"

#include <algorithm>
#include <cstdio>

#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/BoundsRect.h"
#include "engine/sprites/EntitySpriteModifier.h"
#include "engine/sprites/EntitySpriteModifierSubdivide.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySprite, &CEntitySprite::Declare)

void CEntitySprite::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyEnum, CEntitySprite, m_blendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kBlendModeCount);
  VG_PROPERTY(d, PropertyBool, CEntitySprite, m_scaleAbsolute, "Scale Absolute");
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CEntitySprite, m_diffuseSprite, "Diffuse");
  VG_PROPERTY(d, PropertyVector2, CEntitySprite, m_origin, "Origin")->SetNumber(84);
}

void CEntitySprite::SetSprite(CResourceSprite* sprite) { m_diffuseSprite.SetAcquired(sprite); }

void CEntitySprite::SetSprite(const char* name) {
  TResourceManager<CResourceSprite>* sprites = ResourceRegistry::Instance().Sprites();
  SetSprite(sprites && name ? sprites->FindTyped(name) : nullptr);
}

Rect CEntitySprite::QuadOf(const SpriteImage& image) const {
  if (image.width <= 0 || image.height <= 0) return Rect();
  const float w = static_cast<float>(image.width);
  const float h = static_cast<float>(image.height);
  const float sw = static_cast<float>(image.sourceWidth);
  const float sh = static_cast<float>(image.sourceHeight);
  const float a = m_scaleAbsolute ? 1.0f : image.scale * w;
  const float b = m_scaleAbsolute ? 1.0f : image.scale * h;
  const float dx = static_cast<float>(image.pivotX) / w - m_origin.x * sw / w;
  const float dy = (sh - static_cast<float>(image.pivotY) - h) / h - m_origin.y * sh / h;
  return Rect(a * dx, b * dy, a * (dx + 1.0f), b * (dy + 1.0f));
}

Rect CEntitySprite::LocalQuad() const { return QuadOf(DescribeSprite(GetSprite())); }

Rect CEntitySprite::GetLocalBounds() const {
  const SpriteImage image = DescribeSprite(GetSprite());
  return image.width > 0 && image.height > 0 ? QuadOf(image) : kEmptyRect;
}

void CEntitySprite::GridSize(uint32_t& width, uint32_t& height) const {
  width = height = 1;
  for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling) {
    const auto* subdivide = ObjectCast<CEntitySpriteModifierSubdivide>(child);
    if (!subdivide) continue;
    if (subdivide->m_enabled) {
      // Template values act as counts: held to the sizes the index grids provide.
      width = static_cast<uint32_t>(std::clamp<int32_t>(subdivide->m_width, 1, kMaxGridWidth));
      height = static_cast<uint32_t>(std::clamp<int32_t>(subdivide->m_height, 1, kMaxGridHeight));
    }
    return;
  }
}

bool CEntitySprite::BuildGrid(VertexSprite* vertices, uint32_t width, uint32_t height) const {
  const SpriteImage image = DescribeSprite(GetSprite());
  if (!image.Drawable()) return false;
  const SpriteImage* sprite = &image;
  const Rect quad = QuadOf(image);
  const Matrix3 world = GetWorldMatrix();
  const Vector2 corner = world.TransformPoint(quad.min);
  const Vector2 edgeX = world.TransformVector({quad.Width(), 0.0f});
  const Vector2 edgeY = world.TransformVector({0.0f, quad.Height()});
  const uint32_t color = PackVertexColor(GetColor());
  const float textureWidth = static_cast<float>(sprite->textureWidth);
  const float textureHeight = static_cast<float>(sprite->textureHeight);
  const float u0 = static_cast<float>(sprite->minX) / textureWidth;
  const float v0 = static_cast<float>(sprite->minY) / textureHeight;
  const float du = static_cast<float>(sprite->width) / textureWidth;
  const float dv = static_cast<float>(sprite->height) / textureHeight;
  const uint32_t count = (width + 1) * (height + 1);
  for (uint32_t i = 0; i < count; ++i) {
    const float s = static_cast<float>(i % (width + 1)) / static_cast<float>(width);
    const float t = static_cast<float>(i / (width + 1)) / static_cast<float>(height);
    const Vector2 p = corner + edgeX * s + edgeY * t;
    vertices[i] = {p.x, p.y, color, u0 + s * du, v0 + (1.0f - t) * dv};
  }
  ApplySpriteModifiers(*this, vertices, count);
  return true;
}

void CEntitySprite::Draw(const Rect&, const DrawContext& draw) {
  if (!GetSprite() || GetAlpha() <= 0.0f) return;
  const SpriteImage image = DescribeSprite(GetSprite());
  if (!image.uploaded && GetSprite()->FirstDrawWarning())
    Log(kLogResource, kLogWarning, "Res: '%s' not uploaded\n", image.name);
  // A sprite without a page (or with one of unknown size) has nothing to draw.
  if (!draw.Records() || !image.Drawable()) return;
  uint32_t width = 1, height = 1;
  GridSize(width, height);
  uint32_t first = 0;
  VertexSprite* vertices = draw.AllocVertices<VertexSprite>(first, (width + 1) * (height + 1));
  if (!vertices) return;
  BuildGrid(vertices, width, height);

  const RenderTables& tables = draw.Tables();
  DrawCommand* command = draw.AddCommand(this, 0);
  command->indexBuffer = height == 1 && width == 1 ? tables.QuadIndexBuffer(1) : tables.GridIndexBuffer(width);
  command->vertexBuffer = draw.frame->vertexBuffer;
  command->blendMode = static_cast<uint8_t>(m_blendMode & 15);
  command->textureEnvMode = kTexEnvModulate;
  command->texture0 = image.texture;
  command->texture1 = 0;
  command->layer = static_cast<uint16_t>(GetLayer());
  command->vertexFormat = tables.SpriteFormat();
  command->firstVertex = first;
  command->firstIndex = 0;
  command->primitiveCount = static_cast<uint16_t>(width * height * 2);
  command->primitiveKind = kPrimitiveTriangles;
  const float parallax = GetParallaxLayer();
  command->matrix = parallax != 0.0f ? draw.AddMatrix(Matrix4::Translation(0.0f, 0.0f, parallax)) : 0;
}

const char* CEntitySprite::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%s", GetSprite() ? GetSprite()->GetName() : "");
  return buffer;
}

void CEntitySprite::DebugDraw(const DrawContext& draw, uint32_t flags) { CEntityRenderable::DebugDraw(draw, flags); }
