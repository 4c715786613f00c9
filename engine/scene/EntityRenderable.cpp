#include "engine/scene/EntityRenderable.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/MethodDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/RenderList.h"

VG_DEFINE_REFLECTED_CLASS(CEntityRenderable, &CEntityRenderable::Declare)

void CEntityRenderable::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyInt, CEntityRenderable, m_layer, "Layer")->SetRange(-128.0f, 128.0f, 1.0f);
  VG_PROPERTY(d, PropertyColor, CEntityRenderable, m_color, "Color")->SetNumber(52);
  VG_PROPERTY(d, PropertyBool, CEntityRenderable, m_visible, nullptr);
  using R = CEntityRenderable;
  MetaMgr::AddMethod(d, MakeMethod(
                            "SetLocalAlpha", +[](R& e, float alpha) { e.m_color.a = alpha; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "SetLocalColorARGB", +[](R& e, uint32_t argb) { e.SetLocalColorArgb(argb); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetLocalLayer", +[](R& e) { return e.m_layer; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetLocalColor", +[](R& e) { return e.m_color; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetLocalAlpha", +[](R& e) { return e.m_color.a; }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetLayer", +[](R& e) { return e.GetLayer(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetColor", +[](R& e) { return e.GetColor(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetAlpha", +[](R& e) { return e.GetAlpha(); }));
}

int CEntityRenderable::GetLayer() const { return m_parent ? m_parent->GetLayer() + m_layer : m_layer; }

Color CEntityRenderable::GetColor() const { return m_parent ? m_parent->GetColor() * m_color : m_color; }

float CEntityRenderable::GetAlpha() const { return m_parent ? m_parent->GetAlpha() * m_color.a : m_color.a; }

bool CEntityRenderable::IsHiddenIn(const Rect& view) const {
  if (!m_visible) return true;
  return BoundsMissView(GetWorldBounds(), view);
}

void CEntityRenderable::Render(RenderList& list, const Rect& view, const DrawContext& draw) {
  if (IsHiddenIn(view)) return;
  list.Append(this, draw.slot, GetLayer());
  RenderChildren(list, view, draw);
}

void CEntityRenderable::DebugDraw(const DrawContext& draw, uint32_t flags) {
  if (m_visible) CEntityPlacable::DebugDraw(draw, flags);
}

void CEntityRenderable::SetLocalColorArgb(uint32_t argb) { m_color = PropertyColor::FromArgb(argb); }
