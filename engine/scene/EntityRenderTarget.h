#pragma once

#include <cstdint>

#include "engine/scene/EntityPlacable.h"

// Sends its children to render target slot m_renderTargetId. Its local bounds are
// the box of m_size around its origin; the other settings are kept for templates
// and change nothing.
class CEntityRenderTarget : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityRenderTarget)

 public:
  Rect GetLocalBounds() const override;
  void RenderChildren(RenderList& list, const Rect& view, const DrawContext& draw) override;

  uint32_t m_renderTargetId = 1;
  bool m_renderTargetUpdate = true;
  bool m_clear = false;
  Vector2 m_size{320.0f, 480.0f};
  float m_density = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
