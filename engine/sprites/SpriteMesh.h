#pragma once

#include <cstdint>

#include "engine/render/DrawCommand.h"
#include "engine/sprites/SpriteImage.h"

class CResourceSprite;
struct DrawContext;

// Shared steps of the entities that draw their own textured geometry from one
// sprite (grids, rings, flares, particles).

// The sprite's region in texture coordinates: left and top edges, width and height.
struct SpriteFrame {
  float left = 0.0f;
  float top = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};
SpriteFrame FrameOf(const SpriteImage& image);

// Describes sprite into image; a sprite whose page is not uploaded yet is logged
// ("Res: '%s' not uploaded\n") and still drawn as far as it can be. Returns
// whether there is anything to draw.
bool PrepareSpriteDraw(const CResourceSprite* sprite, SpriteImage& image);

// What a textured triangle command needs beyond the sprite.
struct SpriteMeshDraw {
  const void* source = nullptr;
  uint32_t indexBuffer = 0;
  uint32_t firstVertex = 0;
  uint32_t triangles = 0;
  int32_t blendMode = 0;
  int32_t layer = 0;
  bool secondTexture = false;  // use the sprite's second page (alpha from unit 1) when it has one
  uint16_t matrix = 0;
};

// Queues triangles of the frame's vertex stream (20-byte sprite vertices) with
// image's page into the context's slot; call only when the context records. Returns the command.
DrawCommand* AddSpriteMesh(const DrawContext& context, const SpriteImage& image, const SpriteMeshDraw& draw);
