#include "engine/stage/EntitySceneUI.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"

VG_DEFINE_REFLECTED_CLASS(CEntitySceneUI, &CEntitySceneUI::Declare)

void CEntitySceneUI::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntitySceneUI, m_width, nullptr)->SetNumber(88);
  VG_PROPERTY(d, PropertyFloat, CEntitySceneUI, m_height, nullptr)->SetNumber(92);
}

void CEntitySceneUI::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityScene::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  if (!sink || !m_visible) return;
  const Matrix3 world = GetWorldMatrix();
  const float w = m_width * 0.5f, h = m_height * 0.5f;
  const Vector2 corners[4] = {world.TransformPoint({-w, -h}), world.TransformPoint({w, -h}),
                              world.TransformPoint({w, h}), world.TransformPoint({-w, h})};
  sink->DebugFill(corners, 4, 0x22FF22FFu);
}
