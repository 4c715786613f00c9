#pragma once

#include <cstdint>

#include "engine/scene/EntityPlacable.h"

class CEntityScene;
struct RenderContext;

// How a render target slot sees the world: a virtual size in pixels, a zoom that
// moves towards its target, an orthographic (m_fov 0) or perspective projection, and
// nine anchor scenes at the corners, edge centres and centre of the view for
// screen-fixed content. Anchor i sits at column i % 3 and row i / 3 (0 bottom-left,
// 4 centre, 8 top-right; y up).
class CEntityCamera : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityCamera)

 public:
  static constexpr uint32_t kAnchorCount = 9;

  // Creates and attaches the nine anchors.
  CEntityCamera();

  // Children first, then the zoom towards its target (never past it), then the anchors.
  void Update(float dt) override;
  // zoom x (-w/2, -h/2, w/2, h/2).
  Rect GetLocalBounds() const override;
  // "w x h".
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // Fills slot of context with this camera's size, camera, view and projection matrices.
  void SetupSlot(RenderContext& context, uint32_t slot);
  // Sets the current zoom and moves the anchors with it.
  void SetZoom(float value);
  void SetTargetZoom(float value) { targetZoom = value; }
  float GetZoom() const { return zoom; }
  float GetTargetZoom() const { return targetZoom; }
  void SetZoomSpeed(float perSecond) { zoomSpeed = perSecond; }
  // Places the anchors for the current size and zoom.
  void PlaceAnchors();
  CEntityScene* GetAnchor(uint32_t index) const { return index < kAnchorCount ? anchors[index] : nullptr; }
  // The anchor for a screen-fixed child's m_id: 1..9 go to anchors 0..8, other ids to none.
  CEntityScene* GetAnchorForId(int id) const { return id >= 1 ? GetAnchor(static_cast<uint32_t>(id - 1)) : nullptr; }

  int32_t m_width = 1024;
  int32_t m_height = 768;
  int32_t fixedOne = 1;
  float m_near = -1000.0f;
  float m_far = 1000.0f;
  float m_fov = 0.0f;
  float zoom = 1.0f;
  float zoomSpeed = 1.0f;
  float targetZoom = 1.0f;
  // Derived by SetupSlot: the eye distance of a perspective camera (0 for orthographic).
  float m_offset = 0.0f;
  bool m_ortho = true;
  CEntityScene* anchors[kAnchorCount] = {};

 private:
  static void Declare(ClassDescriptor& descriptor);
};
