#include "engine/scene/RenderList.h"

#include <algorithm>

#include "engine/render/DrawContext.h"
#include "engine/scene/Entity.h"

void RenderList::Sort() {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.Slot() != b.Slot()) return a.Slot() < b.Slot();
    return a.Layer() < b.Layer();
  });
}

uint32_t RenderEntityTree(CEntity* root, const Rect& view, const DrawContext& draw) {
  if (!root) return 0;
  RenderList list;
  root->Render(list, view, draw);
  list.Sort();
  for (const RenderList::Entry& entry : list) entry.entity->Draw(view, draw.InSlot(entry.Slot()));
  return list.Count();
}

Rect SlotView(const DrawContext& draw) {
  const Matrix4& view = draw.frame->slots[draw.slot].view;
  float low[4], high[4];
  view.TransformPoint(-1.0f, -1.0f, 0.0f, low);
  view.TransformPoint(1.0f, 1.0f, 0.0f, high);
  return Rect{{std::min(low[0], high[0]), std::min(low[1], high[1])},
              {std::max(low[0], high[0]), std::max(low[1], high[1])}};
}

uint32_t DrawTreeInSlot(CEntity* root, const DrawContext& draw) {
  if (!root || !draw.Records() || draw.slot >= RenderContext::kSlotCount) return 0;
  const uint32_t drawn = RenderEntityTree(root, SlotView(draw), draw);
  if (draw.debug)
    for (CEntity* entity = root; entity; entity = NextInSubtree(root, entity)) entity->DebugDraw(draw, draw.debugFlags);
  return drawn;
}
