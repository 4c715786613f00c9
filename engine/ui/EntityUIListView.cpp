#include "engine/ui/EntityUIListView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/stage/EntitySceneUI.h"

VG_DEFINE_REFLECTED_CLASS(CEntityUIListView, &CEntityUIListView::Declare)

namespace {

// An item's size; false when the entity is not a sized scene.
bool ItemSize(const CEntity* item, Vector2& size) {
  const CEntitySceneUI* sized = ObjectCast<CEntitySceneUI>(item);
  if (!sized) return false;
  size = {sized->m_width, sized->m_height};
  return true;
}

bool IsBelow(const CEntity* entity, const CEntity* ancestor) {
  for (const CEntity* node = entity ? entity->m_parent : nullptr; node; node = node->m_parent)
    if (node == ancestor) return true;
  return false;
}

}  // namespace

void CEntityUIListView::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyInt, CEntityUIListView, m_axis, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityUIListView, m_width, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityUIListView, m_height, nullptr);
  VG_PROPERTY(d, PropertyBool, CEntityUIListView, m_layoutChildren, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityUIListView, m_renderTarget, nullptr);
  VG_PROPERTY(d, PropertyBool, CEntityUIListView, m_scissors, nullptr);
}

CEntityPlacable* CEntityUIListView::Container() const { return ObjectCast<CEntityPlacable>(m_firstChild); }

bool CEntityUIListView::HitTest(Vector2 point) {
  if (GetAlpha() == 0.0f) return false;
  const Vector2 local = GetWorldMatrixInverse().TransformPoint(point);
  const float a = static_cast<float>(m_width) / 2.0f;
  const float b = static_cast<float>(m_height) / 2.0f;
  return -a <= local.x && local.x <= a && -b <= local.y && local.y <= b;
}

Vector2 CEntityUIListView::ToLocalVector(Vector2 worldVector) const {
  return GetWorldMatrixInverse().TransformVector(worldVector);
}

CEntityUI* CEntityUIListView::LivePressedChild() {
  if (pressedChild && !IsBelow(pressedChild, Container())) pressedChild = nullptr;
  return pressedChild;
}

void CEntityUIListView::OnTouchBegan(float x, float y) {
  held = true;
  pressStart = lastPosition = {x, y};
  pressedChild = nullptr;
  CEntityPlacable* container = Container();
  if (!container) return;
  GrowableArray<CEntity*> candidates;
  CollectByClass(container, CEntityUI::StaticClass(), candidates);
  for (CEntity* candidate : candidates) {
    CEntityUI* ui = static_cast<CEntityUI*>(candidate);
    if (!ui->m_enabled || !ui->HitTest({x, y})) continue;
    pressedChild = ui;
    ui->OnTouchBegan(x, y);
    ui->OnTouchEnter();
    return;
  }
}

void CEntityUIListView::OnTouchMoved(bool touchHeld, float x, float y) {
  const Vector2 position{x, y};
  const Vector2 moved = ToLocalVector(position - lastPosition);
  velocity = lastDt > 0.0f ? AlongAxis(moved) / lastDt : 0.0f;
  if (CEntityUI* child = LivePressedChild()) {
    if (ToLocalVector(position - pressStart).Length() > kDragThreshold) {
      // The press becomes a drag.
      pressedChild = nullptr;
      child->OnTouchCancelled();
    } else {
      child->OnTouchMoved(touchHeld, x, y);
      return;
    }
  }
  ScrollBy(moved.x, moved.y);
  lastPosition = position;
}

void CEntityUIListView::ReleasePressedChild(bool ended, float x, float y) {
  CEntityUI* child = LivePressedChild();
  pressedChild = nullptr;
  pressStart = lastPosition = {0.0f, 0.0f};
  held = false;
  if (!child) return;
  child->OnTouchExit();
  if (ended)
    child->OnTouchEnded(x, y);
  else
    child->OnTouchCancelled();
}

void CEntityUIListView::OnTouchEnded(float x, float y) { ReleasePressedChild(true, x, y); }

// A cancelled press (a transition starting, the window losing focus) releases the
// item too, so that the list is not left held.
void CEntityUIListView::OnTouchCancelled() { ReleasePressedChild(false, 0.0f, 0.0f); }

void CEntityUIListView::Update(float dt) {
  UpdateChildren(dt);
  lastDt = dt;
  if (held) {
    velocity = 0.0f;
  } else if (velocity != 0.0f) {
    const float decay = kVelocityDecay * dt;
    velocity = velocity > 0.0f ? std::max(0.0f, velocity - decay) : std::min(0.0f, velocity + decay);
    const float step = velocity * dt;
    if (m_axis == kVertical)
      ScrollBy(0.0f, step);
    else
      ScrollBy(step, 0.0f);
  }
  if (m_layoutChildren) LayoutItems();
  // Re-clamped before the visibility test, so that it sees where the container
  // is drawn this frame (after a layout changed the content length).
  ScrollBy(0.0f, 0.0f);
  UpdateItemVisibility();
}

void CEntityUIListView::LayoutItems() {
  CEntityPlacable* container = Container();
  if (!container) return;
  const float width = static_cast<float>(m_width);
  const float height = static_cast<float>(m_height);
  int offset = 0;
  for (CEntity* child = container->m_firstChild; child; child = child->m_nextSibling) {
    Vector2 size;
    CEntityPlacable* item = ObjectCast<CEntityPlacable>(child);
    if (!item || !ItemSize(child, size)) continue;
    if (m_axis == kVertical) {
      item->SetPosition({width / 2.0f, static_cast<float>(offset) - size.y / 2.0f});
      offset = static_cast<int>(static_cast<float>(offset) - size.y);
    } else {
      item->SetPosition({static_cast<float>(offset) + size.x / 2.0f, height / 2.0f});
      offset = static_cast<int>(static_cast<float>(offset) + size.x);
    }
  }
  if (offset != 0) contentLength = static_cast<float>(std::abs(offset));
}

// Items are compared with the box centred on the list's origin, the same box the
// hit test, the layout and the clipping use.
void CEntityUIListView::UpdateItemVisibility() {
  CEntityPlacable* container = Container();
  if (!container) return;
  const float a = static_cast<float>(m_width) / 2.0f;
  const float b = static_cast<float>(m_height) / 2.0f;
  const Vector2 base = container->GetPosition();
  for (CEntity* child = container->m_firstChild; child; child = child->m_nextSibling) {
    Vector2 size;
    CEntityRenderable* item = ObjectCast<CEntityRenderable>(child);
    if (!item || !ItemSize(child, size)) continue;
    const Vector2 centre = base + item->GetPosition();
    const Vector2 half = size / 2.0f;
    const bool outside =
        centre.x + half.x < -a || centre.x - half.x > a || centre.y + half.y < -b || centre.y - half.y > b;
    item->m_visible = !outside;
  }
}

void CEntityUIListView::ScrollBy(float dx, float dy) {
  CEntityPlacable* container = Container();
  if (!container) return;
  const float width = static_cast<float>(m_width);
  const float height = static_cast<float>(m_height);
  Vector2 position = container->GetPosition();
  if (m_axis == kVertical) {
    // The upper bound first, so short content rests at its top.
    position.y = std::min(position.y + dy, contentLength - height / 2.0f);
    position.y = std::max(position.y, height / 2.0f);
    position.x = -width / 2.0f;
  } else {
    // The lower bound first, so short content rests at its left edge.
    position.x = std::max(position.x + dx, width / 2.0f - contentLength);
    position.x = std::min(position.x, -width / 2.0f);
    position.y = -height / 2.0f;
  }
  container->SetPosition(position);
}

void CEntityUIListView::ClearItems() {
  // The pressed item is destroyed with the others; forget it first.
  pressedChild = nullptr;
  held = false;
  velocity = 0.0f;
  if (CEntityPlacable* container = Container()) {
    container->SetPosition({0.0f, 0.0f});
    while (CEntity* item = container->m_firstChild) {
      item->Detach();
      delete item;
    }
  }
  ScrollBy(0.0f, 0.0f);
}

void CEntityUIListView::Render(RenderList& list, const Rect& view, const DrawContext& draw) {
  if (OutsideView(view)) return;
  const bool ownSlot = m_renderTarget > 0 && m_renderTarget < static_cast<int32_t>(RenderContext::kSlotCount);
  if (ownSlot && m_scissors) {
    if (RenderContext* context = draw.frame) {
      const Matrix3 world = GetWorldMatrix();
      const float a = static_cast<float>(m_width) / 2.0f;
      const float b = static_cast<float>(m_height) / 2.0f;
      const Vector2 low = world.TransformPoint({-a, -b});
      const Vector2 high = world.TransformPoint({a, b});
      RenderTargetSlot& slot = context->slots[m_renderTarget];
      slot.clip = {static_cast<int>(low.x), static_cast<int>(low.y), static_cast<int>(high.x),
                   static_cast<int>(high.y)};
      slot.clipEnabled = 1;
    }
  }
  RenderChildren(list, view, ownSlot ? draw.InSlot(static_cast<uint16_t>(m_renderTarget)) : draw);
}

const char* CEntityUIListView::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%d x %d (a:%d)", m_width, m_height, m_axis);
  return buffer;
}
