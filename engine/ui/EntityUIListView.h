#pragma once

#include "engine/ui/EntityUI.h"

class CEntityPlacable;

// A clipped, scrollable list: a box of m_width x m_height centred on its
// parent's origin. Its first child is the content container; the container's
// children are the items. Dragging scrolls the container along m_axis with
// inertia and clamping; a press that moves at most 10 units goes to the item
// under it. Positions are UI space (world units).
class CEntityUIListView : public CEntityUI {
  VG_REFLECTED_CLASS(CEntityUIListView)

 public:
  enum Axis : int32_t { kHorizontal = 0, kVertical = 1 };
  // Distance (local units) a press may move before it becomes a drag.
  static constexpr float kDragThreshold = 10.0f;
  // How fast the scroll velocity decays, in units per second per second.
  static constexpr float kVelocityDecay = 512.0f;

  bool HitTest(Vector2 point) override;
  void OnTouchBegan(float x, float y) override;
  void OnTouchMoved(bool held, float x, float y) override;
  void OnTouchEnded(float x, float y) override;
  void OnTouchCancelled() override;
  void Update(float dt) override;
  void Render(RenderList& list, const Rect& view, const DrawContext& draw) override;
  const char* GetDebugInfo(char* buffer, size_t size) const override;

  // Moves the container by the axis component of (dx, dy), clamped to the content.
  void ScrollBy(float dx, float dy);
  // Destroys every item and returns the container to its rest position.
  void ClearItems();
  // Stacks the items from the top (vertical) or left (horizontal) edge.
  void LayoutItems();
  // Hides the items that lie entirely outside the box.
  void UpdateItemVisibility();

  CEntityPlacable* Container() const;
  CEntityUI* PressedChild() const { return pressedChild; }
  float Velocity() const { return velocity; }
  float ContentLength() const { return contentLength; }

  int32_t m_axis = kVertical;
  int32_t m_width = 0;
  int32_t m_height = 0;
  bool m_layoutChildren = false;
  int32_t m_renderTarget = 0;
  bool m_scissors = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
  Vector2 ToLocalVector(Vector2 worldVector) const;
  float AlongAxis(Vector2 v) const { return m_axis == kVertical ? v.y : v.x; }
  // The pressed child, when it is still below the container (null otherwise).
  CEntityUI* LivePressedChild();
  void ReleasePressedChild(bool ended, float x, float y);

  CEntityUI* pressedChild = nullptr;
  Vector2 pressStart;
  Vector2 lastPosition;
  float velocity = 0.0f;  // units per second along the axis
  bool held = false;
  float contentLength = 0.0f;
  float lastDt = 0.0f;
};
