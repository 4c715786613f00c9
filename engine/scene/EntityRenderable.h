#pragma once

#include "engine/scene/EntityPlacable.h"

// A placable that is drawn: it has a layer (added to its ancestors' layers), a
// colour (multiplied by its ancestors' colours) and a visibility that hides its
// whole subtree from rendering (not from updates).
class CEntityRenderable : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityRenderable)

 public:
  int GetLayer() const override;
  Color GetColor() const override;
  float GetAlpha() const override;
  // Queues this entity (when visible and inside the view), then its children.
  void Render(RenderList& list, const Rect& view, const DrawContext& draw) override;
  // True when the entity is invisible or its world bounds miss the view: it and
  // its subtree are not drawn.
  bool IsHiddenIn(const Rect& view) const;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  // Sets the colour from 0xAARRGGBB, each channel divided by 255.
  void SetLocalColorArgb(uint32_t argb);

  int32_t m_layer = 0;
  Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_visible = true;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
