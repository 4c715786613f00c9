#pragma once

#include <cstdint>
#include <vector>

#include "core/GrowableArray.h"
#include "core/UninitializedAllocator.h"
#include "engine/render/CommandSorter.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderCounters.h"
#include "engine/render/RenderTargetSlot.h"

// The entity that issued a command, kept only in picking frames. entity is an
// opaque identity: the render system never looks through it.
struct RenderSource {
  const void* entity = nullptr;
  int32_t extra = 0;
};

enum RenderModeFlags : uint32_t {
  kRenderModePicking = 1u << 0,    // every draw writes its slot and source index as a flat colour
  kRenderModeFlatColor = 1u << 1,  // every draw is the context's flat colour, added
};

// One frame's draw list: the shared vertex stream, the dynamic index stream,
// the 12 slots and the per-frame source and matrix lists. Created and destroyed
// through RenderSystem; game states fill it between BeginFrame and ExecuteFrame.
struct RenderContext {
  static constexpr uint32_t kSlotCount = 12;
  static constexpr uint32_t kVertexStreamBytes = 1048576;
  static constexpr uint32_t kDynamicIndexCount = 131072;  // also holds the indices of joined draws

  uint32_t modeFlags = 0;  // RenderModeFlags
  uint32_t flatColor = 0;  // 0x00BBGGRR

  uint32_t vertexCapacity = 0;  // bytes
  uint32_t vertexUsed = 0;      // bytes
  uint32_t vertexBuffer = 0;    // GL array buffer name
  // The streams are written before they are uploaded, so they start unset.
  std::vector<uint8_t, UninitializedAllocator<uint8_t>> vertexData;

  uint32_t indexBuffer = 0;  // GL element buffer name of the dynamic stream
  std::vector<uint16_t, UninitializedAllocator<uint16_t>> indexData;
  uint32_t indexUsed = 0;

  int viewWidth = 0;  // pixels; 0 until a camera set-up sets it (the window size is used then)
  int viewHeight = 0;

  RenderTargetSlot slots[kSlotCount];
  GrowableArray<RenderSource> sources;  // entry 0 is the null entry
  GrowableArray<Matrix4> matrices;      // entry 0 is the identity
  IntRect pickingRect;                  // window pixels, x1 and y1 exclusive

  RenderCounters counters;
  // Limits already reported this frame (one log line per kind and frame).
  bool vertexOverflowLogged = false;
  bool indexOverflowLogged = false;
  bool listOverflowLogged = false;
  bool commandRangeLogged = false;
  DrawCommand discardCommand{};  // handed out for an invalid slot; never drawn
  CommandSorter sorter;          // the sort's scratch, kept between frames
};
