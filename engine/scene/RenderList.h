#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/Rect.h"

class CEntity;
struct DrawContext;

// The entities queued by one Render pass over a tree, to be drawn in order of
// (slot, layer). The key holds the slot in its low 16 bits and the
// layer, truncated to 16 bits, in its high 16 bits; both compare unsigned, so a
// negative layer sorts after every non-negative one.
class RenderList {
 public:
  struct Entry {
    uint32_t key;
    CEntity* entity;
    uint16_t Slot() const { return static_cast<uint16_t>(key & 0xffffu); }
    uint16_t Layer() const { return static_cast<uint16_t>(key >> 16); }
  };

  static uint32_t MakeKey(uint16_t slot, int layer) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(layer)) << 16) | slot;
  }

  void Append(CEntity* entity, uint16_t slot, int layer) { entries.Append({MakeKey(slot, layer), entity}); }
  // Orders by slot, then layer; the order of equal keys is not defined.
  void Sort();
  uint32_t Count() const { return entries.Count(); }
  const Entry& operator[](uint32_t index) const { return entries[index]; }
  const Entry* begin() const { return entries.begin(); }
  const Entry* end() const { return entries.end(); }
  void Clear() { entries.Clear(); }

 private:
  GrowableArray<Entry> entries;
};

// One render pass of a tree: Render on root into a new list (starting in draw's
// slot), sort it and call Draw on every queued entity in order, each in its own
// slot. Returns the number drawn.
uint32_t RenderEntityTree(CEntity* root, const Rect& view, const DrawContext& draw);

// The world rectangle draw's slot shows: its view maps the square -1..1 onto it.
Rect SlotView(const DrawContext& draw);

// RenderEntityTree culled by the view of draw's slot; nothing without a recording
// frame or for a slot outside the frame. Then, when draw has a debug sink, every
// entity's gizmos (draw's debugFlags). Returns the number drawn.
uint32_t DrawTreeInSlot(CEntity* root, const DrawContext& draw);
