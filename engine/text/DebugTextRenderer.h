#pragma once

#include <cstdint>
#include <functional>

#include "core/GrowableArray.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceFont.h"
#include "engine/resources/ResourceRef.h"

// The render system's debug text: the three debug fonts and the glyph layout
// of text entities, each line drawn from the given point (the render system's
// debug text has no alignment argument), at layer 1023 of the given slot.
class DebugTextRenderer : public DebugTextDrawer {
 public:
  // Uses font for debug font index, taking references on it; none empties the index.
  void SetFont(uint32_t index, CResourceFont* font);
  // Uses font, which its owner keeps loaded and uploaded, without references of its own.
  void UseHeldFont(uint32_t index, CResourceFont* font);
  // Drops every font reference (and a load not yet run).
  void ReleaseFonts();
  // Runs load (which sets the fonts) before the first text is drawn, so fonts
  // that no frame shows are never decoded or uploaded.
  void LoadFontsOnFirstUse(std::function<void()> load) { loadFonts = std::move(load); }

  void DrawDebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y, uint32_t packedColor,
                     uint16_t matrix, const char* text) override;

  // The render system the text is drawn with (the one this drawer is installed on).
  void SetRenderSystem(RenderSystem* system) { renderer = system; }

 private:
  RenderSystem* renderer = nullptr;
  std::function<void()> loadFonts;
  ResourceRef<CResourceFont> fonts[DebugPrimitives::kDebugFontCount];
  GrowableArray<VertexSprite> glyphs;
};
