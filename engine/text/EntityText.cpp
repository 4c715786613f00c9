#include "engine/text/EntityText.h"

#include <cstdio>

#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawContext.h"
#include "engine/resources/PropertyResource.h"
#include "engine/scene/BoundsRect.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLocalizer.h"

VG_DEFINE_REFLECTED_CLASS(CEntityText, &CEntityText::Declare)

namespace {
constexpr uint32_t kTextBlendModes = 7;
const char* const kBlendLabels[kTextBlendModes] = {
    BlendModeLabel(0), BlendModeLabel(1), BlendModeLabel(2), BlendModeLabel(3),
    BlendModeLabel(4), BlendModeLabel(5), BlendModeLabel(6),
};
// 0x22FF22FF: a faint magenta fill.
constexpr Color kBoxColor{1.0f, 0x22 / 255.0f, 1.0f, 0x22 / 255.0f};
}  // namespace

void CEntityText::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyEnum, CEntityText, m_blendMode, "Blend Mode")->SetLabels(kBlendLabels, kTextBlendModes);
  VG_PROPERTY(d, TPropertyResource<CResourceFont>, CEntityText, m_font, "Font Resource");
  VG_PROPERTY(d, PropertyInt, CEntityText, m_hadjust, "Horizontal Adjust")->SetRange(-1.0f, 1.0f, 1.0f);
  VG_PROPERTY(d, PropertyInt, CEntityText, m_vadjust, "Vertical Adjust")->SetRange(-1.0f, 1.0f, 1.0f);
  VG_PROPERTY(d, PropertyVector2, CEntityText, m_spacing, nullptr)->SetNumber(88);
  VG_PROPERTY(d, PropertyInt, CEntityText, m_effect, "Effect");
  VG_PROPERTY(d, PropertyText, CEntityText, m_string, "String");
  VG_PROPERTY(d, PropertyFloat, CEntityText, m_width, nullptr)->SetNumber(104);
  VG_PROPERTY(d, PropertyFloat, CEntityText, m_height, nullptr)->SetNumber(108);
}

CEntityText::CEntityText() : m_string("Text") {}

Rect CEntityText::GetLocalBounds() const { return kEmptyRect; }

const char* CEntityText::DisplayedString() const { return LocalizeText(m_string.IsSet() ? m_string.Get() : ""); }

uint32_t CEntityText::GlyphColor() const { return PackVertexColor(m_color * GetColor()); }

uint32_t CEntityText::LayoutGlyphs(const TextFont& font) {
  glyphs.Clear();
  TextLayout::Options options;
  options.hadjust = m_hadjust;
  options.vadjust = m_vadjust;
  options.boxWidth = m_width;
  options.color = GlyphColor();
  return TextLayout::Layout(font, DisplayedString(), options, glyphs);
}

void CEntityText::Draw(const Rect&, const DrawContext& draw) {
  if (!m_font || GetAlpha() <= 0.0f) return;
  const TextFont font = DescribeFont(m_font.Get());
  if (!font.Usable() || !draw.Records()) return;
  if (!font.uploaded) Log(kLogResource, kLogWarning, "Res: '%s' not uploaded\n", font.name);
  const uint32_t count = LayoutGlyphs(font);
  if (count == 0) return;
  uint32_t first = 0;
  VertexSprite* vertices = draw.AllocVertices<VertexSprite>(first, count * 4);
  if (!vertices) return;
  for (uint32_t i = 0; i < count * 4; ++i) vertices[i] = glyphs[i];

  DrawCommand* command = draw.AddCommand(this, 0);
  command->indexBuffer = draw.Tables().QuadIndexBuffer(1);
  command->vertexBuffer = draw.frame->vertexBuffer;
  command->blendMode = static_cast<uint8_t>(m_blendMode & 15);
  command->texture0 = font.texture;
  command->texture1 = font.secondTexture;
  command->textureEnvMode = font.secondTexture ? kTexEnvAlphaFromUnit1 : kTexEnvModulate;
  command->layer = static_cast<uint16_t>(GetLayer());
  command->vertexFormat = draw.Tables().SpriteFormat();
  command->firstVertex = first;
  command->firstIndex = 0;
  command->primitiveCount = static_cast<uint16_t>(count * 2);
  command->primitiveKind = kPrimitiveTriangles;
  command->matrix = draw.AddMatrix(Matrix4::From(GetWorldMatrix()));
}

void CEntityText::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityRenderable::DebugDraw(draw, flags);
  if (!draw.Records() || !m_visible || m_width < 0.0f) return;
  const Color colors[4] = {kBoxColor, kBoxColor, kBoxColor, kBoxColor};
  const Matrix4 world = Matrix4::From(GetWorldMatrix());
  draw.renderer->Debug().DebugRect(*draw.frame, -m_width * 0.5f, m_width * 0.5f, 0.0f, -m_height, colors, &world, this);
}

const char* CEntityText::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%s", m_string.IsSet() ? m_string.Get() : "");
  return buffer;
}
