#include "engine/text/DebugTextRenderer.h"

#include "engine/text/TextFont.h"
#include "engine/text/TextLayout.h"

void DebugTextRenderer::SetFont(uint32_t index, CResourceFont* font) {
  if (index < DebugPrimitives::kDebugFontCount) fonts[index].SetAcquired(font);
}

void DebugTextRenderer::UseHeldFont(uint32_t index, CResourceFont* font) {
  if (index < DebugPrimitives::kDebugFontCount) fonts[index].Set(font);
}

void DebugTextRenderer::ReleaseFonts() {
  loadFonts = nullptr;
  for (ResourceRef<CResourceFont>& font : fonts) font.Reset();
}

void DebugTextRenderer::DrawDebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y,
                                      uint32_t packedColor, uint16_t matrix, const char* text) {
  if (!renderer || font >= DebugPrimitives::kDebugFontCount) return;
  if (loadFonts) {
    const std::function<void()> load = std::move(loadFonts);
    loadFonts = nullptr;
    load();
  }
  const TextFont view = DescribeFont(fonts[font].Get());
  glyphs.Clear();
  const uint32_t count = TextLayout::LayoutAligned(view, text, x, y, -1, packedColor, glyphs);
  if (count == 0) return;
  uint32_t first = 0;
  VertexSprite* vertices = renderer->Recorder().AllocVertices<VertexSprite>(context, first, count * 4);
  if (!vertices) return;
  for (uint32_t i = 0; i < count * 4; ++i) vertices[i] = glyphs[i];
  DrawCommand* command = renderer->Recorder().AddCommand(context, slot, nullptr, 0);
  command->indexBuffer = renderer->Tables().QuadIndexBuffer(1);
  command->vertexBuffer = context.vertexBuffer;
  command->blendMode = kBlendBlended;
  command->texture0 = view.texture;
  command->texture1 = view.secondTexture;
  command->textureEnvMode = view.secondTexture ? kTexEnvAlphaFromUnit1 : kTexEnvModulate;
  command->layer = kDebugLayer;
  command->vertexFormat = renderer->Tables().SpriteFormat();
  command->firstVertex = first;
  command->primitiveCount = static_cast<uint16_t>(count * 2);
  command->primitiveKind = kPrimitiveTriangles;
  command->matrix = matrix;
}
