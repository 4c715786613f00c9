#pragma once

#include <cstdint>

#include "engine/render/DrawCommand.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderContext.h"

class RenderTables;

// Records a frame into a RenderContext: vertex and index allocation in its
// streams, commands in its slots, model matrices, the per-frame reset and
// default cameras, and the sort and merge of each slot. No GL: the same path
// runs with and without a window.
class FrameRecorder {
 public:
  explicit FrameRecorder(const RenderTables& tables) : tables(tables) {}

  // count vertices of stride bytes in the frame's stream; first receives the
  // index of the first one in units of stride. Returns nullptr (first 0, one log
  // line per frame) when the 1 MiB stream is full: the caller skips its draw.
  void* AllocVertices(RenderContext& context, uint32_t& first, uint32_t count, uint32_t stride) const;
  template <typename Vertex>
  Vertex* AllocVertices(RenderContext& context, uint32_t& first, uint32_t count) const {
    return static_cast<Vertex*>(AllocVertices(context, first, count, sizeof(Vertex)));
  }
  // count indices of the dynamic stream, or nullptr when it is full (as above).
  uint16_t* AllocIndices(RenderContext& context, uint32_t& first, uint32_t count) const;

  // A zeroed command in the given slot. In picking frames (source, extra) is recorded
  // and its index stored in the command. An invalid slot gets a command that is never drawn.
  DrawCommand* AddCommand(RenderContext& context, uint32_t slot, const void* source, int32_t extra) const;
  // The index of matrix in the frame's list; the last index again when it is bit-identical.
  uint16_t AddMatrix(RenderContext& context, const Matrix4& matrix) const;

  // Empties every slot, the source and matrix lists and the counters; zeroes the view size.
  void ResetFrame(RenderContext& context) const;
  // The default window-sized camera on every slot: world units are pixels, origin at the centre, y up.
  void SetDefaultCameras(RenderContext& context, int width, int height) const;
  // ResetFrame and SetDefaultCameras: the start of every frame.
  void BeginFrame(RenderContext& context, int width, int height) const;
  void SortCommands(RenderContext& context, uint32_t slot) const;
  void MergeCommands(RenderContext& context, uint32_t slot) const;
  // Sort and merge of every slot with more than one command.
  void SortAndMergeSlots(RenderContext& context) const;

 private:
  const RenderTables& tables;
};
