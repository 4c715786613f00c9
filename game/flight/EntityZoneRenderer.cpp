#include "game/flight/EntityZoneRenderer.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/Properties.h"
#include "engine/render/BlendMode.h"
#include "engine/resources/PropertyResource.h"
#include "game/flight/EntityZoneBase.h"
#include "game/flight/EntityZoneSwitchable.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneRenderer, &CEntityZoneRenderer::Declare)

namespace {
// The zone renderer names the first seven blend modes only.
constexpr uint32_t kZoneBlendLabelCount = 7;
const char* const kBlendLabels[kZoneBlendLabelCount] = {
    BlendModeLabel(0), BlendModeLabel(1), BlendModeLabel(2), BlendModeLabel(3),
    BlendModeLabel(4), BlendModeLabel(5), BlendModeLabel(6),
};
const char* const kCornerLabels[] = {"Round", "Sharp"};
}  // namespace

void CEntityZoneRenderer::Declare(ClassDescriptor& d) {
  using R = CEntityZoneRenderer;
  VG_PROPERTY(d, PropertyText, R, m_className, "Class Name");
  VG_PROPERTY(d, PropertyEnum, R, m_blendMode, "Blend Mode")->SetLabels(kBlendLabels, kZoneBlendLabelCount);
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, R, m_sprite, "Sprite");
  VG_PROPERTY(d, TPropertyResource<CResourceSpriteAnim>, R, m_spriteAnim, "Sprite Anim");
  VG_PROPERTY(d, PropertyFloat, R, m_spriteAnimFPS, "Sprite Anim FPS");
  VG_PROPERTY(d, PropertyColor, R, m_spriteColor, "Sprite Color");
  VG_PROPERTY(d, PropertyVector2, R, m_spriteScale, "Sprite Scale");
  VG_PROPERTY(d, PropertyVector2, R, m_spriteOffset, "Sprite Offset");
  VG_PROPERTY(d, PropertyEnum, R, m_bevelBlendMode, "Blend Mode")->SetLabels(kBlendLabels, kZoneBlendLabelCount);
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
  fillClock += dt;
  bandClock += dt;
  CEntityRenderable::Update(dt);
}

void CEntityZoneRenderer::Draw(const Rect&, RenderSystem*, uint16_t) {}

uint32_t CEntityZoneRenderer::CollectZones(GrowableArray<CEntityZoneBase*>&) { return 0; }

float CEntityZoneRenderer::ZoneOpacity(const CEntityZoneBase&) const { return 1.0f; }

void CEntityZoneRenderer::AppendFill(const CEntityZoneBase&, const CResourceSprite*, float, Mesh&) const {}

void CEntityZoneRenderer::AppendBand(const CEntityZoneBase&, const CResourceSprite*, float, Mesh&) const {}

const CResourceSprite* CEntityZoneRenderer::FillFrame() const { return m_sprite.Get(); }

const CResourceSprite* CEntityZoneRenderer::BandFrame() const { return m_bevelSprite.Get(); }
