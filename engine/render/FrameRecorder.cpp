/*
 * Producers reserve vertices and indices, then append matrices and commands to a RenderContext,
 * whose slots are later sorted and merged. ResetFrame puts an entry at index 0 of the source and
 * matrix lists, and the recording calls rely on it to mean no source and identity. Running out of
 * room does not stop the frame: the draw or the list entry is given up, and the log gets one
 * message until the next reset. Sorting precedes merging because merging looks only at neighbours.
 */
#include "engine/render/FrameRecorder.h"

#include <algorithm>

#include "core/ConVars.h"
#include "core/LogSystem.h"
#include "engine/render/RenderTables.h"

namespace {
// The sort key, every part ascending and unsigned; first vertex keeps submission order.
bool SortsBefore(const DrawCommand& a, const DrawCommand& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.texture0 != b.texture0) return a.texture0 < b.texture0;
  if (a.texture1 != b.texture1) return a.texture1 < b.texture1;
  if (a.textureEnvMode != b.textureEnvMode) return a.textureEnvMode < b.textureEnvMode;
  if ((a.blendMode & 15) != (b.blendMode & 15)) return (a.blendMode & 15) < (b.blendMode & 15);
  if (a.vertexBuffer != b.vertexBuffer) return a.vertexBuffer < b.vertexBuffer;
  if (a.indexBuffer != b.indexBuffer) return a.indexBuffer < b.indexBuffer;
  return a.firstVertex < b.firstVertex;
}

// Kind, format and matrix are not part of the sort order, so neighbours may still differ in them
// and they are tested here. source needs no test: it is set only in picking mode, and
// MergeCommands does nothing in that mode.
bool SameStateForMerge(const DrawCommand& r, const DrawCommand& s) {
  return r.layer == s.layer && r.texture0 == s.texture0 && r.texture1 == s.texture1 &&
         r.textureEnvMode == s.textureEnvMode && (r.blendMode & 15) == (s.blendMode & 15) &&
         r.vertexBuffer == s.vertexBuffer && r.indexBuffer == s.indexBuffer && r.primitiveKind == s.primitiveKind &&
         r.vertexFormat == s.vertexFormat && r.matrix == s.matrix;
}
}  // namespace

// Returns memory inside vertexData and sets first to its index in strides. On failure first is 0
// and vertexUsed is unchanged, so a smaller draw may still fit later.
void* FrameRecorder::AllocVertices(RenderContext& context, uint32_t& first, uint32_t count, uint32_t stride) const {
  first = 0;
  if (stride == 0) return nullptr;
  // Rounds up to a whole stride, because first counts strides from the start of the stream. With
  // 50 bytes used and a stride of 24, start is 72 and first is 3; four vertices then end at 168.
  // The 64-bit arithmetic keeps large counts from wrapping past the capacity test.
  const uint64_t start = (static_cast<uint64_t>(context.vertexUsed) + stride - 1) / stride * stride;
  const uint64_t end = start + static_cast<uint64_t>(count) * stride;
  if (end > context.vertexCapacity || context.vertexData.size() < end) {
    ++context.counters.droppedDraws;
    if (!context.vertexOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: vertex stream full, dropping a draw of %u vertices\n", count);
      context.vertexOverflowLogged = true;
    }
    return nullptr;
  }
  first = static_cast<uint32_t>(start / stride);
  context.vertexUsed = static_cast<uint32_t>(end);
  context.counters.vertices += count;
  return context.vertexData.data() + start;
}

// Works like AllocVertices but counts in indices, so no alignment is needed.
uint16_t* FrameRecorder::AllocIndices(RenderContext& context, uint32_t& first, uint32_t count) const {
  first = 0;
  if (static_cast<uint64_t>(context.indexUsed) + count > context.indexData.size()) {
    ++context.counters.droppedDraws;
    if (!context.indexOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: dynamic index stream full, dropping a draw of %u indices\n", count);
      context.indexOverflowLogged = true;
    }
    return nullptr;
  }
  first = context.indexUsed;
  context.indexUsed += count;
  return context.indexData.data() + first;
}

// The result is never null, so callers fill it without a test.
DrawCommand* FrameRecorder::AddCommand(RenderContext& context, uint32_t slot, const void* source, int32_t extra) const {
  if (slot >= RenderContext::kSlotCount) {
    Log(kLogRender, kLogError, "RenderSystem: no render target slot %u\n", slot);
    // A bad slot gets a spare command that belongs to no list. It is cleared each time so that
    // values from an earlier caller do not linger.
    context.discardCommand = DrawCommand{};
    return &context.discardCommand;
  }
  ++context.counters.commandsSubmitted;
  DrawCommand& command = context.slots[slot].commands.Append(DrawCommand{});
  if ((context.modeFlags & kRenderModePicking) && source) {
    // The index must fit the command's 16 bits. Past that the command is still drawn, with source
    // left at 0.
    if (context.sources.Count() <= 0xFFFF) {
      command.source = static_cast<uint16_t>(context.sources.Count());
      context.sources.Append({source, extra});
    } else if (!context.listOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: too many picking sources in one frame\n");
      context.listOverflowLogged = true;
    }
  }
  return &command;
}

// Compares only with the last matrix, so a run of draws shares one entry while A, B, A stores
// three. After a reset the last entry is the identity, so a leading identity returns 0. When the
// list is full the draw falls back to 0, the identity.
uint16_t FrameRecorder::AddMatrix(RenderContext& context, const Matrix4& matrix) const {
  if (!context.matrices.Empty() && context.matrices.Last().SameBits(matrix))
    return static_cast<uint16_t>(context.matrices.Count() - 1);
  if (context.matrices.Count() > 0xFFFF) {
    if (!context.listOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: too many model matrices in one frame\n");
      context.listOverflowLogged = true;
    }
    return 0;
  }
  context.matrices.Append(matrix);
  return static_cast<uint16_t>(context.matrices.Count() - 1);
}

void FrameRecorder::ResetFrame(RenderContext& context) const {
  for (RenderTargetSlot& slot : context.slots) {
    slot.commands.Clear();
    slot.clip = IntRect{};
    // A slot clips only in the frames whose producer asks for it again.
    slot.clipEnabled = 0;
  }
  context.sources.Clear();
  context.sources.Append(RenderSource{});
  context.matrices.Clear();
  context.matrices.Append(Matrix4::Identity());
  context.viewWidth = context.viewHeight = 0;
  context.counters = RenderCounters{};
  context.vertexOverflowLogged = context.indexOverflowLogged = false;
  context.listOverflowLogged = context.commandRangeLogged = false;
}

// View and projection cancel out in x and y: at width 800 they scale by 400 and 1/400, so
// coordinates pass through unchanged until a producer sets its own camera. Sizes of 0 or less
// become 1, which avoids dividing by zero.
void FrameRecorder::SetDefaultCameras(RenderContext& context, int width, int height) const {
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  for (RenderTargetSlot& slot : context.slots) {
    slot.width = w;
    slot.height = h;
    slot.spare0 = slot.spare1 = Matrix4::Identity();
    slot.view = Matrix4::Diagonal(w / 2, h / 2, 0, 1);
    slot.projection = Matrix4::Diagonal(2 / w, 2 / h, 0, 1);
  }
}

void FrameRecorder::BeginFrame(RenderContext& context, int width, int height) const {
  ResetFrame(context);
  SetDefaultCameras(context, width, height);
}

void FrameRecorder::SortCommands(RenderContext& context, uint32_t slot) const {
  if (slot >= RenderContext::kSlotCount) return;
  RenderTargetSlot& lists = context.slots[slot];
  // With "r_sort" 0 the list keeps its submission order.
  if (!lists.sort || r_sort.intValue == 0) return;
  // Stability keeps submission order for commands that compare equal.
  std::stable_sort(lists.commands.begin(), lists.commands.end(), SortsBefore);
}

// Joins runs of quads into single draws, compacting the list in place. Any mode flag turns it off,
// as do the slot's own setting and "r_merge" 0.
void FrameRecorder::MergeCommands(RenderContext& context, uint32_t slot) const {
  if (slot >= RenderContext::kSlotCount) return;
  RenderTargetSlot& lists = context.slots[slot];
  if (!lists.merge || context.modeFlags != 0 || r_merge.intValue == 0) return;
  const uint32_t quadBuffer = tables.QuadIndexBuffer(1);
  // Two triangles per quad, as many as the shared index buffer can describe.
  const uint32_t maxTriangles = 2 * StaticIndexData::kQuadCount;
  GrowableArray<DrawCommand>& list = lists.commands;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list.Count();) {
    DrawCommand merged = list[i++];
    const bool mergeable = merged.vertexBuffer == context.vertexBuffer && merged.indexBuffer == quadBuffer &&
                           merged.firstIndex == 0 && merged.primitiveKind == kPrimitiveTriangles;
    while (mergeable && i < list.Count()) {
      const DrawCommand& next = list[i];
      // A quad has 4 vertices for 2 triangles, so a command covers twice as many vertices as
      // triangles. One with firstVertex 0 and 2 triangles can take a neighbour starting at 4; the
      // merged 4 triangles then need the next at 8. A gap would make the shared indices read the
      // wrong vertices.
      if (!SameStateForMerge(merged, next) || next.firstIndex != 0 ||
          next.firstVertex != merged.firstVertex + 2u * merged.primitiveCount ||
          merged.primitiveCount + next.primitiveCount > maxTriangles)
        break;
      merged.primitiveCount = static_cast<uint16_t>(merged.primitiveCount + next.primitiveCount);
      ++i;
    }
    // kept never passes i, so this overwrites only commands already read.
    list[kept++] = merged;
  }
  while (list.Count() > kept) list.RemoveAt(list.Count() - 1);
}

void FrameRecorder::SortAndMergeSlots(RenderContext& context) const {
  for (uint32_t slot = 0; slot < RenderContext::kSlotCount; ++slot) {
    if (context.slots[slot].commands.Count() <= 1) continue;
    SortCommands(context, slot);
    MergeCommands(context, slot);
  }
}
