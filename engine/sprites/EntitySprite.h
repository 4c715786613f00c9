#pragma once

#include <cstdint>

#include "engine/render/VertexFormat.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/sprites/SpriteImage.h"

// Draws one image of a sprite atlas as an axis-aligned quad placed by the
// image's pivot data and the origin, tinted by the inherited colour. A
// subdivide child splits the quad into a grid; modifier children rewrite the
// grid before it is queued. Vertices are written in world coordinates.
class CEntitySprite : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntitySprite)

 public:
  static constexpr uint32_t kMaxGridWidth = 64;
  static constexpr uint32_t kMaxGridHeight = 256;

  void Draw(const Rect& view, const DrawContext& draw) override;
  Rect GetLocalBounds() const override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  // Releases the current sprite resource (its upload and load references) and
  // takes references on the new one (none draws nothing).
  void SetSprite(CResourceSprite* sprite);
  // The same with the sprite the sprite manager finds under name (none when it finds nothing).
  void SetSprite(const char* name);
  CResourceSprite* GetSprite() const { return m_diffuseSprite.Get(); }

  // The quad in local space (bottom-left and top-right corners); the empty Rect without an image.
  Rect LocalQuad() const;
  // The grid the next draw builds: 1 x 1, or the first subdivide child's size when it is enabled.
  void GridSize(uint32_t& width, uint32_t& height) const;
  // Fills the (width + 1) x (height + 1) grid over the quad in world space and runs the
  // enabled modifier children over it. Returns false (nothing written) without a drawable image.
  bool BuildGrid(VertexSprite* vertices, uint32_t width, uint32_t height) const;

  int32_t m_blendMode = 0;
  bool m_scaleAbsolute = false;
  ResourceRef<CResourceSprite> m_diffuseSprite;
  Vector2 m_origin;

 private:
  static void Declare(ClassDescriptor& descriptor);
  // The quad of image in local space.
  Rect QuadOf(const SpriteImage& image) const;
};
