#include "engine/scene/EntityRenderTarget.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DrawContext.h"

VG_DEFINE_REFLECTED_CLASS(CEntityRenderTarget, &CEntityRenderTarget::Declare)

void CEntityRenderTarget::Declare(ClassDescriptor& d) {
  using R = CEntityRenderTarget;
  VG_PROPERTY(d, PropertyUInt, R, m_renderTargetId, nullptr);
  VG_PROPERTY(d, PropertyBool, R, m_renderTargetUpdate, nullptr);
  VG_PROPERTY(d, PropertyBool, R, m_clear, nullptr);
  VG_PROPERTY(d, PropertyVector2, R, m_size, nullptr);
  VG_PROPERTY(d, PropertyFloat, R, m_density, nullptr);
}

Rect CEntityRenderTarget::GetLocalBounds() const {
  const Vector2 half = m_size * 0.5f;
  return Rect(-half.x, -half.y, half.x, half.y);
}

void CEntityRenderTarget::RenderChildren(RenderList& list, const Rect& view, const DrawContext& draw) {
  CEntityPlacable::RenderChildren(list, view, draw.InSlot(static_cast<uint16_t>(m_renderTargetId)));
}
