/*
 * Finds the zones of one class and id and turns their polygons into two batched meshes, a textured
 * fill and an outline band. Update only advances the clocks; Draw collects the zones anew, picks
 * the current frames, appends each visible zone to the run's meshes and passes these to QueueFill
 * and QueueBand. Both go through QueueMesh, which copies the vertices into the frame's stream. The
 * meshes hold world coordinates, which lets zones with different transforms share one command.
 */
#include "game/flight/EntityZoneRenderer.h"

#include <cmath>
#include <cstring>

#include "app/FrameClock.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/sprites/SpriteMesh.h"
#include "game/flight/EntityZoneBase.h"
#include "game/flight/EntityZoneSwitchable.h"
#include "game/flight/EntityZoneWind.h"
#include "game/flight/ZoneBand.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneRenderer, &CEntityZoneRenderer::Declare)

namespace {
// The zone renderer names the first seven blend modes only.
constexpr uint32_t kZoneBlendLabelCount = 7;
// Indexed by CornerType, so the order must follow that enum.
const char* const kCornerLabels[] = {"Round", "Sharp"};
// Vertices one command can reach with 16-bit indices (the quad buffer holds as many).
constexpr uint32_t kMaxRunVertices = 65536;
// Has to match what AppendZoneBand appends, because Draw uses it to foresee a run's size.
constexpr uint32_t kBandVerticesPerOutlineVertex = 8;  // an edge quad and a corner quad
}  // namespace

void CEntityZoneRenderer::Declare(ClassDescriptor& d) {
  using R = CEntityZoneRenderer;
  VG_PROPERTY(d, PropertyText, R, m_className, "Class Name");
  VG_PROPERTY(d, PropertyEnum, R, m_blendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kZoneBlendLabelCount);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, R, m_sprite, "Sprite");
  VG_PROPERTY(d, TPropertyResource<CResourceSpriteAnim>, R, m_spriteAnim, "Sprite Anim");
  VG_PROPERTY(d, PropertyFloat, R, m_spriteAnimFPS, "Sprite Anim FPS");
  VG_PROPERTY(d, PropertyColor, R, m_spriteColor, "Sprite Color");
  VG_PROPERTY(d, PropertyVector2, R, m_spriteScale, "Sprite Scale");
  VG_PROPERTY(d, PropertyVector2, R, m_spriteOffset, "Sprite Offset");
  VG_PROPERTY(d, PropertyEnum, R, m_bevelBlendMode, "Blend Mode")->SetLabels(BlendModeLabels(), kZoneBlendLabelCount);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, R, m_bevelSprite, "Bevel Sprite");
  VG_PROPERTY(d, TPropertyResource<CResourceSpriteAnim>, R, m_bevelSpriteAnim, "Bevel Sprite Anim");
  VG_PROPERTY(d, PropertyFloat, R, m_bevelSpriteAnimFPS, "Bevel Sprite Anim FPS");
  VG_PROPERTY(d, PropertyFloat, R, m_bevleSpriteCrop, "Bevel Sprite Crop");
  VG_PROPERTY(d, PropertyFloat, R, m_bevelWidth, "Bevel Width");
  VG_PROPERTY(d, PropertyFloat, R, m_bevelOffset, "Bevel Offset");
  VG_PROPERTY(d, PropertyColor, R, m_innerColor, "Inner Color");
  VG_PROPERTY(d, PropertyFloat, R, m_innerRadius, "Inner Radius");
  VG_PROPERTY(d, PropertyEnum, R, m_innerWideType, "Inner Wide Type")->SetLabels(kCornerLabels, 2);
  VG_PROPERTY(d, PropertyEnum, R, m_innerNarrowType, "Inner Narrow Type")->SetLabels(kCornerLabels, 2);
  VG_PROPERTY(d, PropertyColor, R, m_outerColor, "Outer Color");
  VG_PROPERTY(d, PropertyFloat, R, m_outerRadius, "Outer Radius");
  VG_PROPERTY(d, PropertyEnum, R, m_outerWideType, "Outer Wide Type")->SetLabels(kCornerLabels, 2);
  VG_PROPERTY(d, PropertyEnum, R, m_outerNarrowType, "Outer Narrow Type")->SetLabels(kCornerLabels, 2);
}

void CEntityZoneRenderer::Update(float dt) {
  // The clocks just keep growing; FrameAt wraps the frame number instead.
  fillClock += dt;
  bandClock += dt;
  CEntityRenderable::Update(dt);
}

namespace {

// The frame of animation at clock seconds and fps, or sprite when the animation has no frames.
const CResourceSprite* FrameAt(const CResourceSpriteAnim* animation, const CResourceSprite* sprite, float clock,
                               float fps) {
  const uint32_t count = animation ? animation->m_sprites.Count() : 0;
  // Also keeps the modulo below from dividing by zero.
  if (count == 0) return sprite;
  // At 30 fps a clock of 1.5 seconds gives frame 45, which wraps to sprite 5 of 8.
  const float frame = std::trunc(clock * fps);
  // A negative, NaN or huge frame falls back to 0, since converting NaN or an out-of-range float
  // to an integer is undefined.
  const int64_t index = frame >= 0.0f && frame < 9.0e18f ? static_cast<int64_t>(frame) : 0;
  return animation->m_sprites.At(static_cast<uint32_t>(index % count));
}

// The region of image in texture coordinates (the whole texture without an image).
struct TextureRegion {
  float left = 0.0f, top = 0.0f, width = 1.0f, height = 1.0f;
  float worldWidth = 1.0f, worldHeight = 1.0f;  // one repeat of the texture, world units
};

TextureRegion RegionOf(const SpriteImage& image) {
  TextureRegion region;
  // The defaults stay in place here, so a fill without an image still has a nonzero texture size
  // to divide by.
  if (!image.Drawable()) return region;
  const SpriteFrame frame = FrameOf(image);
  region.left = frame.left;
  region.top = frame.top;
  region.width = frame.width;
  region.height = frame.height;
  // A width of 128 at scale 0.5 repeats every 64 world units.
  region.worldWidth = image.scale * static_cast<float>(image.width);
  region.worldHeight = image.scale * static_cast<float>(image.height);
  return region;
}

// Opacity scales alpha only; the colour channels are not multiplied by it.
Color Modulate(const Color& a, const Color& b, float opacity) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a * opacity};
}

}  // namespace

const CResourceSprite* CEntityZoneRenderer::FillFrame() const {
  return FrameAt(m_spriteAnim.Get(), m_sprite.Get(), fillClock, m_spriteAnimFPS);
}

const CResourceSprite* CEntityZoneRenderer::BandFrame() const {
  return FrameAt(m_bevelSpriteAnim.Get(), m_bevelSprite.Get(), bandClock, m_bevelSpriteAnimFPS);
}

uint32_t CEntityZoneRenderer::CollectZones(GrowableArray<CEntityZoneBase*>& zones) {
  const ClassDescriptor* zoneClass =
      m_className.CStr()[0] ? MetaMgr::Instance().FindClass(m_className.CStr()) : nullptr;
  // Zones are appended, so the returned count includes whatever the array held before.
  if (!zoneClass) return zones.Count();
  CEntity* root = GetRoot();
  // The walk starts at the tree's root, not at the renderer, so siblings and ancestors are found
  // too. The IsA test is what makes the cast valid, as m_className may name a class that is no
  // zone.
  for (CEntity* node = root; node; node = NextInSubtree(root, node))
    if (node->GetClassDescriptor() == zoneClass && node->m_id == m_id && node->IsA(CEntityZoneBase::StaticClass()))
      zones.Append(static_cast<CEntityZoneBase*>(node));
  return zones.Count();
}

float CEntityZoneRenderer::ZoneOpacity(const CEntityZoneBase& zone) const {
  const CEntityZoneSwitchable* switchable = ObjectCast<CEntityZoneSwitchable>(&zone);
  return switchable ? switchable->m_enabled : 1.0f;
}

Vector2 CEntityZoneRenderer::FillOffset(const CEntityZoneBase& zone, float gameTime) const {
  const CEntityZoneWind* wind = ObjectCast<CEntityZoneWind>(&zone);
  // A wind of 20 after 3 seconds gives an x offset of -60, which shifts the pattern 60 units
  // toward the zone's local +x. Wind zones ignore m_spriteOffset.
  return wind ? Vector2(-wind->m_wind * gameTime, 0.0f) : m_spriteOffset;
}

void CEntityZoneRenderer::AppendFill(const CEntityZoneBase& zone, const SpriteImage& frame, Vector2 offset,
                                     float opacity, Mesh& mesh) const {
  const Polygon& polygon = zone.m_verts;
  const uint32_t count = polygon.vertices.Count();
  // A polygon without convex pieces would add vertices that no triangle uses.
  if (count < 3 || polygon.PieceCount() == 0) return;
  const TextureRegion region = RegionOf(frame);
  const float repeatX = m_spriteScale.x * region.worldWidth;
  const float repeatY = m_spriteScale.y * region.worldHeight;
  const uint32_t color = PackVertexColor(Modulate(m_spriteColor, GetColor(), opacity));
  const Matrix3 world = zone.GetWorldMatrix();
  // Earlier zones of the run already have vertices in the mesh, so this zone's indices are shifted
  // by their count.
  const uint32_t base = mesh.vertices.Count();
  for (const Vector2& local : polygon.vertices) {
    const Vector2 at = world.TransformPoint(local);
    // Taken from the local position, so the texture moves and turns with the zone. The values
    // count repeats: with a repeat of 64 and no offset, local x = 96 gives u = 1.5. They may be
    // negative or exceed 1, and v runs against local y.
    const float u = (local.x + offset.x) / repeatX;
    const float v = -(local.y + offset.y) / repeatY;
    mesh.vertices.Append({at.x, at.y, color, region.left + u * region.width, region.top + v * region.height});
  }
  // Each convex piece as a fan of triangles over the shared vertices.
  for (uint32_t piece = 0; piece < polygon.PieceCount(); ++piece) {
    const uint32_t begin = polygon.PieceBegin(piece), end = polygon.PieceEnd(piece);
    // A piece with indices 4, 5, 6, 7 gives the triangles (4, 5, 6) and (4, 6, 7); one with fewer
    // than three indices gives none.
    for (uint32_t i = begin + 1; i + 1 < end; ++i) {
      mesh.indices.Append(static_cast<uint16_t>(base + polygon.indices[begin]));
      mesh.indices.Append(static_cast<uint16_t>(base + polygon.indices[i]));
      mesh.indices.Append(static_cast<uint16_t>(base + polygon.indices[i + 1]));
    }
  }
}

void CEntityZoneRenderer::AppendBand(const CEntityZoneBase& zone, const SpriteImage& frame, float opacity,
                                     Mesh& mesh) const {
  const Polygon& polygon = zone.m_verts;
  if (polygon.vertices.Count() < 3) return;
  const TextureRegion region = RegionOf(frame);
  // A crop of 0.25 on a region of height 1 takes 0.125 off each side, leaving v from top + 0.125
  // to top + 0.875.
  const float crop = m_bevleSpriteCrop * region.height * 0.5f;
  ZoneBandStyle style;
  style.innerRadius = m_innerRadius;
  style.outerRadius = m_outerRadius;
  style.sharpOuterWide = m_outerWideType == kCornerSharp;
  style.sharpInnerNarrow = m_innerNarrowType == kCornerSharp;
  style.offset = m_bevelOffset;
  // Stretches the texture along the outline; the band's thickness comes from the two radii
  // instead.
  style.repeatLength = m_bevelWidth * region.worldWidth;
  // The inner side takes the top of the texture region, the outer side its bottom.
  style.innerV = region.top + crop;
  style.outerV = region.top + region.height - crop;
  style.uLeft = region.left;
  style.uWidth = region.width;
  style.innerColor = PackVertexColor(Modulate(m_innerColor, GetColor(), opacity));
  style.outerColor = PackVertexColor(Modulate(m_outerColor, GetColor(), opacity));
  AppendZoneBand(polygon.vertices, zone.GetWorldMatrix(), style, mesh.vertices);
}

void CEntityZoneRenderer::Draw(const Rect&, const DrawContext& draw) {
  if (!draw.Records() || GetAlpha() <= 0.0f) return;
  GrowableArray<CEntityZoneBase*> zones;
  if (CollectZones(zones) == 0) return;
  const bool fills = m_spriteColor.a > 0.0f;
  // One visible side is enough, because the band then fades toward the side whose alpha is 0.
  const bool bands = m_innerColor.a > 0.0f || m_outerColor.a > 0.0f;
  SpriteImage fillImage, bandImage;
  // Both frames are chosen once, before the loop, so every zone in this draw shows the same moment
  // of the animation.
  PrepareSpriteDraw(FillFrame(), fillImage);
  PrepareSpriteDraw(BandFrame(), bandImage);
  const int ownLayer = GetLayer();
  Mesh fill, band;
  // Zones are drawn in runs of equal layer: one fill and one band command per run.
  for (uint32_t i = 0; i < zones.Count();) {
    // Zones stay in tree order and are not sorted by layer, so layers 0, 1, 0 make three runs.
    const int layer = zones[i]->GetLayer() + ownLayer;
    fill.Clear();
    band.Clear();
    // Advances the same i as the outer loop. The first zone of a run matches the layer and cannot
    // hit the break, as both meshes are still empty, so each run consumes at least one zone and
    // the outer loop ends.
    for (; i < zones.Count() && zones[i]->GetLayer() + ownLayer == layer; ++i) {
      const CEntityZoneBase& zone = *zones[i];
      const float opacity = ZoneOpacity(zone);
      const uint32_t count = zone.m_verts.vertices.Count();
      if (count < 3 || opacity <= 0.0f) continue;
      // A run ends early where its vertices would no longer fit one command's 16-bit indices.
      const bool started = !fill.vertices.Empty() || !band.vertices.Empty();
      // The break leaves i on this zone, which then opens the next run: with 60000 fill vertices
      // collected, a zone of 6000 would make 66000 and has to wait.
      if (started && (fill.vertices.Count() + count > kMaxRunVertices ||
                      band.vertices.Count() + kBandVerticesPerOutlineVertex * count > kMaxRunVertices))
        break;
      if (fills) AppendFill(zone, fillImage, FillOffset(zone, g_frameClock.time), opacity, fill);
      // An outline of more than 8192 vertices needs over 65536 for its band, so the band is left
      // out while the fill is still appended.
      if (bands && kBandVerticesPerOutlineVertex * count <= kMaxRunVertices) AppendBand(zone, bandImage, opacity, band);
    }
    QueueFill(draw, fillImage, fill, layer);
    // The band lies one layer above its own fill, which is also the fill layer of zones one layer
    // higher.
    QueueBand(draw, bandImage, band, layer + 1);
  }
}

DrawCommand* CEntityZoneRenderer::QueueMesh(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh,
                                            uint32_t indexBuffer, uint32_t triangles, int layer, int32_t blend) {
  uint32_t first = 0;
  VertexSprite* vertices = draw.AllocVertices<VertexSprite>(first, mesh.vertices.Count());
  if (!vertices) return nullptr;
  memcpy(vertices, mesh.vertices.Data(), mesh.vertices.Count() * sizeof(VertexSprite));
  SpriteMeshDraw command;
  command.source = this;
  command.indexBuffer = indexBuffer;
  command.firstVertex = first;
  command.triangles = triangles;
  command.blendMode = blend;
  command.layer = layer;
  const float parallax = GetParallaxLayer();
  // The vertices are already in world space, so the matrix only carries the parallax as a z shift,
  // and without parallax none is added.
  command.matrix = parallax != 0.0f ? draw.AddMatrix(Matrix4::Translation(0.0f, 0.0f, parallax)) : 0;
  return AddSpriteMesh(draw, image, command);
}

void CEntityZoneRenderer::QueueFill(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh, int layer) {
  if (mesh.indices.Empty()) return;
  uint32_t firstIndex = 0;
  uint16_t* indices = draw.AllocIndices(firstIndex, mesh.indices.Count());
  if (!indices) return;
  // The indices stay relative to the mesh; the command's firstVertex tells where its vertices
  // begin in the stream.
  memcpy(indices, mesh.indices.Data(), mesh.indices.Count() * sizeof(uint16_t));
  DrawCommand* command =
      QueueMesh(draw, image, mesh, draw.frame->indexBuffer, mesh.indices.Count() / 3, layer, m_blendMode);
  // Set here and not in QueueMesh, because bands share that method but have no indices of their
  // own. The command is null when it could not be queued.
  if (command) command->firstIndex = static_cast<uint16_t>(firstIndex);
}

void CEntityZoneRenderer::QueueBand(const DrawContext& draw, const SpriteImage& image, const Mesh& mesh, int layer) {
  if (mesh.vertices.Empty()) return;
  // The shared quad index buffer stands in for the mesh's empty index list. Four vertices make a
  // quad of two triangles, so 16 vertices give 8 triangles.
  QueueMesh(draw, image, mesh, draw.Tables().QuadIndexBuffer(1), mesh.vertices.Count() / 4 * 2, layer,
            m_bevelBlendMode);
}
