#include "engine/particles/ParticleDrawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/ConVars.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/BoundsRect.h"
#include "engine/sprites/EntitySpriteModifier.h"
#include "engine/sprites/SpriteMesh.h"

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// Channel by channel product of two packed colours, each held to 0..255.
uint32_t Modulate(uint32_t packed, const Color& by) {
  const float factors[4] = {by.r, by.g, by.b, by.a};
  uint32_t out = 0;
  for (int channel = 0; channel < 4; ++channel) {
    const float value = static_cast<float>((packed >> (8 * channel)) & 0xFFu) * factors[channel];
    const uint32_t byte = value > 0.0f ? static_cast<uint32_t>(std::min(value, 255.0f)) : 0u;
    out |= byte << (8 * channel);
  }
  return out;
}

struct SheetCell {
  float u0, v0, u1, v1;
};

// The texture cell of sprite-sheet frame f: sets x sets groups of frames x frames cells.
SheetCell CellOf(uint8_t f, uint32_t sets, uint32_t frames, const SpriteFrame& frame) {
  const uint32_t perSet = frames * frames;
  const uint32_t set = f / perSet, cell = f % perSet;
  const uint32_t column = frames * (set % sets) + cell % frames;
  const uint32_t row = cell / frames + frames * (set / sets);
  const float side = static_cast<float>(sets * frames);
  const float w = frame.width / side, h = frame.height / side;
  const float u0 = frame.left + w * static_cast<float>(column), v0 = frame.top + h * static_cast<float>(row);
  return {u0, v0, u0 + w, v0 + h};
}

}  // namespace

void DrawParticles(const CEntityParticleEmitter& emitter, const CEntityRenderable& drawer, const ParticleLook& look,
                   const DrawContext& context) {
  SpriteImage image;
  const bool drawable = PrepareSpriteDraw(look.sprite, image);
  const Color inherited = drawer.GetColor();
  const uint32_t count = emitter.LiveCount();
  if (!context.Records() || !drawable || !(inherited.a > 0.0f) || count == 0 || r_draw_particles.intValue == 0) return;
  const Vector2 offset = look.localSpace ? drawer.GetWorldPosition() : Vector2();
  const float turn = look.localSpace ? drawer.GetWorldRotation() * kDegreesToRadians : 0.0f;
  uint32_t sets = 1, frames = 1;
  emitter.SheetGrid(sets, frames);
  const SpriteFrame frame = FrameOf(image);
  const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
  uint32_t first = 0;
  VertexSprite* vertices = context.AllocVertices<VertexSprite>(first, 4 * count);
  if (!vertices) return;
  const float turnCos = std::cos(turn), turnSin = std::sin(turn);
  for (uint32_t n = 0; n < count; ++n) {
    const Particle& p = emitter.Particles()[look.frontToBack ? n : count - 1 - n];
    const float half = p.size / 2.0f, halfWidth = half * aspect;
    const Vector2 center = offset + Vector2(p.position.x * turnCos - p.position.y * turnSin,
                                            p.position.x * turnSin + p.position.y * turnCos);
    const float c = std::cos(p.rotation + turn), s = std::sin(p.rotation + turn);
    const uint32_t color = Modulate(p.color, inherited);
    const SheetCell cell = CellOf(p.frame, sets, frames, frame);
    // Bottom-left, bottom-right, top-left, top-right: the 1x1 quad pattern's order.
    const float xs[2] = {(look.pivot.x - 1.0f) * halfWidth, (look.pivot.x + 1.0f) * halfWidth};
    const float ys[2] = {(look.pivot.y - 1.0f) * half, (look.pivot.y + 1.0f) * half};
    VertexSprite* quad = vertices + 4 * n;
    for (int corner = 0; corner < 4; ++corner) {
      const float x = xs[corner & 1], y = ys[corner >> 1];
      quad[corner] = {center.x + x * c - y * s, center.y + x * s + y * c, color, (corner & 1) ? cell.u1 : cell.u0,
                      (corner >> 1) ? cell.v0 : cell.v1};
    }
  }
  ApplySpriteModifiers(emitter, vertices, 4 * count);
  SpriteMeshDraw draw;
  draw.source = &drawer;
  draw.indexBuffer = context.Tables().QuadIndexBuffer(1);
  draw.firstVertex = first;
  draw.triangles = 2 * count;
  draw.blendMode = look.blendMode;
  draw.layer = drawer.GetLayer();
  const float parallax = drawer.GetParallaxLayer();
  draw.matrix = parallax != 0.0f ? context.AddMatrix(Matrix4::Translation(0.0f, 0.0f, parallax)) : 0;
  AddSpriteMesh(context, image, draw);
}

Rect ParticleWorldBounds(const CEntityParticleEmitter& emitter, bool localSpace, const Matrix3& world) {
  if (emitter.LiveCount() == 0) return kEmptyRect;
  Rect box = kEmptyRect;
  float largest = 0.0f;
  for (uint32_t i = 0; i < emitter.LiveCount(); ++i) {
    box.Include(emitter.Particles()[i].position);
    largest = std::max(largest, emitter.Particles()[i].size);
  }
  box = Rect(box.min - Vector2(largest, largest), box.max + Vector2(largest, largest));
  return localSpace ? TransformRect(box, world) : box;
}
