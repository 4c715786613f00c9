#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/scene/EntityRenderable.h"
#include "engine/ui/EntityUI.h"

namespace {

// Half the visible area of the widest fitted screen: view coordinates of +-1
// reach the edges of a 1136 x 640 area until a camera set-up says otherwise.
constexpr Vector2 kDefaultHalfVisibleArea{568.0f, 320.0f};

}  // namespace

PointerRouter::PointerRouter() : viewToUi(Matrix3::Scale(kDefaultHalfVisibleArea)) {}

void PointerRouter::Rebuild(CEntity* root) {
  entities.Clear();
  bool focusFound = false;
  if (root) {
    CEntity* node = NextInSubtree(root, root);
    while (node) {
      if (CEntityUI* ui = ObjectCast<CEntityUI>(node)) {
        entities.Append(ui);
        focusFound = focusFound || ui == focus;
        // A UI entity handles its own subtree (lists pass presses to their items).
        node = NextInSubtree(root, node, true);
        continue;
      }
      const CEntityRenderable* renderable = ObjectCast<CEntityRenderable>(node);
      const bool hidden = renderable && !renderable->m_visible;
      node = NextInSubtree(root, node, hidden);
    }
  }
  if (!focusFound) {
    focus = nullptr;
    pressed = false;
  }
  SortByLayer();
}

void PointerRouter::SortByLayer() {
  // Each layer is a walk up the tree: taken once per entity, not once per comparison.
  struct Layered {
    int layer;
    CEntityUI* entity;
  };
  GrowableArray<Layered> layered;
  for (CEntityUI* ui : entities) layered.Append({ui->GetLayer(), ui});
  std::stable_sort(layered.begin(), layered.end(),
                   [](const Layered& a, const Layered& b) { return a.layer < b.layer; });
  for (uint32_t i = 0; i < layered.Count(); ++i) entities[i] = layered[i].entity;
}

CEntityUI* PointerRouter::Pick(Vector2 point) {
  for (uint32_t i = entities.Count(); i-- > 0;) {
    CEntityUI* ui = entities[i];
    if (ui->m_enabled && ui->HitTest(point)) return ui;
  }
  return nullptr;
}

bool PointerRouter::PointerDown(float x, float y) {
  const Vector2 point = viewToUi.TransformPoint({x, y});
  focus = Pick(point);
  if (!focus) return false;
  pressed = true;
  CEntityUI* target = focus;
  target->OnTouchBegan(point.x, point.y);
  target->OnTouchEnter();
  return true;
}

void PointerRouter::PointerMove(bool held, float x, float y) {
  const Vector2 point = viewToUi.TransformPoint({x, y});
  if (held) {
    if (focus && focus->m_keepFocus) {
      focus->OnTouchMoved(true, point.x, point.y);
      return;
    }
    CEntityUI* picked = Pick(point);
    if (picked == focus) {
      if (focus) focus->OnTouchMoved(true, point.x, point.y);
      return;
    }
    CEntityUI* old = focus;
    focus = picked;
    if (old) {
      old->OnTouchExit();
      old->OnTouchCancelled();
    }
    if (picked) {
      picked->OnTouchBegan(point.x, point.y);
      picked->OnTouchEnter();
    }
    return;
  }
  CEntityUI* picked = Pick(point);
  if (picked == focus) return;
  CEntityUI* old = focus;
  focus = picked;
  if (old) old->OnTouchExit();
  if (picked) picked->OnTouchEnter();
}

bool PointerRouter::PointerUp(float x, float y) {
  const Vector2 point = viewToUi.TransformPoint({x, y});
  CEntityUI* old = focus;
  focus = nullptr;
  if (old) {
    old->OnTouchExit();
    old->OnTouchEnded(point.x, point.y);
  }
  const bool wasPressed = pressed;
  pressed = false;
  return wasPressed;
}

void PointerRouter::PointerCancel() {
  CEntityUI* old = focus;
  focus = nullptr;
  pressed = false;
  if (old) {
    old->OnTouchExit();
    old->OnTouchCancelled();
  }
}

void PointerRouter::Reset() {
  focus = nullptr;
  pressed = false;
  entities.Clear();
}
