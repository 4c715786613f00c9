#pragma once

#include <cstdint>

#include "engine/render/RenderSystem.h"

class DebugDrawSink;

// Everything a draw writes into: the render system (its tables and recording
// rules), the frame being recorded, the slot the draw goes to and, when debug
// drawing is on, the sink of gizmos and debug texts. Passed down the tree by
// value; a context without a renderer or frame records nothing (tree walks in
// tests and tools).
struct DrawContext {
  RenderSystem* renderer = nullptr;
  RenderContext* frame = nullptr;
  uint16_t slot = 0;
  DebugDrawSink* debug = nullptr;
  uint32_t debugFlags = 0;  // the gizmos a tree pass asks of every entity (kDebugDraw*)

  bool Records() const { return renderer && frame; }
  DrawContext InSlot(uint16_t otherSlot) const {
    DrawContext copy = *this;
    copy.slot = otherSlot;
    return copy;
  }
  // The vertex formats and static index buffers draws name.
  const RenderTables& Tables() const { return renderer->Tables(); }

  // The recording steps of one draw; call only when Records(). See FrameRecorder.
  template <typename Vertex>
  Vertex* AllocVertices(uint32_t& first, uint32_t count) const {
    return renderer->Recorder().AllocVertices<Vertex>(*frame, first, count);
  }
  uint16_t* AllocIndices(uint32_t& first, uint32_t count) const {
    return renderer->Recorder().AllocIndices(*frame, first, count);
  }
  // A zeroed command in this context's slot.
  DrawCommand* AddCommand(const void* source, int32_t extra) const {
    return renderer->Recorder().AddCommand(*frame, slot, source, extra);
  }
  uint16_t AddMatrix(const Matrix4& matrix) const { return renderer->Recorder().AddMatrix(*frame, matrix); }
};
