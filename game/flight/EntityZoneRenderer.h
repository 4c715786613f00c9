#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/GrowableArray.h"
#include "core/reflection/OwnedText.h"
#include "engine/render/VertexFormat.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"
#include "engine/resources/ResourceSpriteAnim.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/sprites/SpriteImage.h"

class CEntityZoneBase;
class ClassDescriptor;
struct DrawCommand;
struct DrawContext;

// Draws every zone of one class (exactly that class, not its subclasses) whose
// m_id equals the renderer's, anywhere in the renderer's tree: a textured fill
// of the polygon and a bevelled band along its outline, from m_innerRadius to
// m_outerRadius off the outline. Zones whose fills (or bands) share a layer go
// out as one draw.
class CEntityZoneRenderer : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityZoneRenderer)

 public:
  enum CornerType : int32_t { kCornerRound = 0, kCornerSharp = 1 };

  // One frame's geometry of a run of zones. Fills are indexed triangles; bands leave
  // indices empty: every four vertices are one quad, triangles (0, 1, 2) and (1, 2, 3).
  struct Mesh {
    GrowableArray<VertexSprite> vertices;
    GrowableArray<uint16_t> indices;
    void Clear() {
      vertices.Clear();
      indices.Clear();
    }
  };

  // Advances the fill and band animation clocks by dt, then the children.
  void Update(float dt) override;
  // Queues the fills and bands of the zones it draws: one command per run of zones
  // that share a layer, for the fills and for the bands.
  void Draw(const Rect& view, const DrawContext& draw) override;

  // The zones this renderer draws, in tree order (none for an empty or unknown class name).
  uint32_t CollectZones(GrowableArray<CEntityZoneBase*>& zones);
  // The zone's opacity: its switch level for switchable classes, else 1.
  float ZoneOpacity(const CEntityZoneBase& zone) const;
  // The fill's texture offset for the zone: m_spriteOffset, or the wind's scroll at gameTime.
  Vector2 FillOffset(const CEntityZoneBase& zone, float gameTime) const;
  // Appends the zone's fill triangles in world coordinates, textured by frame (nothing
  // drawable: a texture of size 1). Nothing for fewer than 3 vertices.
  void AppendFill(const CEntityZoneBase& zone, const SpriteImage& frame, Vector2 offset, float opacity,
                  Mesh& mesh) const;
  // Appends the zone's outline band: per outline vertex the quad of the edge ending there
  // and the quad closing the corner on its wide side.
  void AppendBand(const CEntityZoneBase& zone, const SpriteImage& frame, float opacity, Mesh& mesh) const;
  // The fill's (or band's) current sprite: the animation frame at its clock when an
  // animation with frames is set, else the plain sprite (or null).
  const CResourceSprite* FillFrame() const;
  const CResourceSprite* BandFrame() const;

  OwnedText m_className;
  int32_t m_blendMode = 0;
  ResourceRef<CResourceSprite> m_sprite;
  ResourceRef<CResourceSpriteAnim> m_spriteAnim;
  float m_spriteAnimFPS = 30.0f;
  Color m_spriteColor{1.0f, 1.0f, 1.0f, 1.0f};
  Vector2 m_spriteScale{1.0f, 1.0f};
  Vector2 m_spriteOffset;
  int32_t m_bevelBlendMode = 2;
  ResourceRef<CResourceSprite> m_bevelSprite;
  ResourceRef<CResourceSpriteAnim> m_bevelSpriteAnim;
  float m_bevelSpriteAnimFPS = 30.0f;
  float m_bevleSpriteCrop = 0.0f;  // fraction of the band texture's height cut away, half at each side
  float m_bevelWidth = 1.0f;       // band texture repeat length factor
  float m_bevelOffset = 0.0f;      // shift of the band across the outline, world units
  Color m_innerColor{1.0f, 1.0f, 1.0f, 1.0f};
  float m_innerRadius = 0.0f;
  int32_t m_innerWideType = kCornerRound;
  int32_t m_innerNarrowType = kCornerSharp;
  Color m_outerColor{1.0f, 1.0f, 1.0f, 1.0f};
  float m_outerRadius = 1.0f;
  int32_t m_outerWideType = kCornerSharp;
  int32_t m_outerNarrowType = kCornerRound;

  float fillClock = 0.0f;  // seconds
  float bandClock = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
  // A command over a copy of mesh's vertices in the frame's stream (null when it is full).
  DrawCommand* QueueMesh(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh, uint32_t indexBuffer,
                         uint32_t triangles, int layer, int32_t blend);
  void QueueFill(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh, int layer);
  void QueueBand(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh, int layer);
};
