#include "engine/sprites/SpriteMesh.h"

#include "core/LogSystem.h"
#include "engine/render/DrawContext.h"
#include "engine/render/TextureEnvMode.h"

SpriteFrame FrameOf(const SpriteImage& image) {
  SpriteFrame frame;
  if (image.textureWidth <= 0 || image.textureHeight <= 0) return frame;
  const float w = static_cast<float>(image.textureWidth);
  const float h = static_cast<float>(image.textureHeight);
  frame.left = static_cast<float>(image.minX) / w;
  frame.top = static_cast<float>(image.minY) / h;
  frame.width = static_cast<float>(image.width) / w;
  frame.height = static_cast<float>(image.height) / h;
  return frame;
}

bool PrepareSpriteDraw(const CResourceSprite* sprite, SpriteImage& image) {
  if (!sprite) return false;
  image = DescribeSprite(sprite);
  if (!image.uploaded) Log(kLogResource, kLogDetailError, "Res: '%s' not uploaded\n", image.name);
  return image.Drawable();
}

DrawCommand* AddSpriteMesh(const DrawContext& context, const SpriteImage& image, const SpriteMeshDraw& draw) {
  DrawCommand* command = context.AddCommand(draw.source, 0);
  const bool second = draw.secondTexture && image.secondTexture != 0;
  command->indexBuffer = draw.indexBuffer;
  command->vertexBuffer = context.frame->vertexBuffer;
  command->blendMode = static_cast<uint8_t>(draw.blendMode & 15);
  command->textureEnvMode = second ? kTexEnvAlphaFromUnit1 : kTexEnvModulate;
  command->texture0 = image.texture;
  command->texture1 = second ? image.secondTexture : 0;
  command->layer = static_cast<uint16_t>(draw.layer);
  command->vertexFormat = context.Tables().SpriteFormat();
  command->firstVertex = draw.firstVertex;
  command->firstIndex = 0;
  command->primitiveCount = static_cast<uint16_t>(draw.triangles);
  command->primitiveKind = kPrimitiveTriangles;
  command->matrix = draw.matrix;
  return command;
}
