#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "engine/render/VertexFormat.h"
#include "engine/resources/ResourceFont.h"
#include "engine/resources/ResourceRef.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/text/TextFont.h"

// A string drawn with a bitmap font, one quad per glyph, aligned around the
// entity or wrapped and justified into a box m_width wide. Vertices stay in
// the entity's local space; the draw carries the entity's world matrix.
class CEntityText : public CEntityRenderable {
  VG_REFLECTED_CLASS(CEntityText)

 public:
  CEntityText();

  void Draw(const Rect& view, const DrawContext& draw) override;
  // Text is never culled.
  Rect GetLocalBounds() const override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // The string shown: m_string, or its translation when it starts with "#".
  const char* DisplayedString() const;
  // The colour of the glyphs: the own colour counted twice (m_color x the inherited colour).
  uint32_t GlyphColor() const;
  // Lays the displayed string out with font into the glyph cache; returns the glyph count.
  uint32_t LayoutGlyphs(const TextFont& font);
  const GrowableArray<VertexSprite>& Glyphs() const { return glyphs; }

  int32_t m_blendMode = 2;
  ResourceRef<CResourceFont> m_font;
  int32_t m_hadjust = 0;
  int32_t m_vadjust = 0;
  Vector2 m_spacing{1.0f, 1.0f};  // stored for templates; not used
  int32_t m_effect = 0;           // stored for templates; not used
  OwnedText m_string;
  float m_width = -1.0f;
  float m_height = -1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);

  GrowableArray<VertexSprite> glyphs;  // four per glyph, kept between frames
};
