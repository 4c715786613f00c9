#include "engine/render/FrameRecorder.h"

#include <algorithm>

#include "core/ConVars.h"
#include "core/LogSystem.h"
#include "engine/render/RenderTables.h"

namespace {
// Commands that may share one draw: everything the device sets for a draw but
// the layer and where the indices come from.
bool SameDrawState(const DrawCommand& a, const DrawCommand& b) {
  return SameVisibleState(a, b) && a.vertexBuffer == b.vertexBuffer && a.vertexFormat == b.vertexFormat &&
         a.matrix == b.matrix;
}

// Where a command's indices can be read on the CPU: a kept static buffer, or
// the frame's dynamic stream up to written (what producers wrote).
struct IndexSource {
  const uint16_t* indices = nullptr;
  uint32_t count = 0;
  uint32_t name = 0;
};
}  // namespace

void* FrameRecorder::AllocVertices(RenderContext& context, uint32_t& first, uint32_t count, uint32_t stride) const {
  first = 0;
  if (stride == 0) return nullptr;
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

DrawCommand* FrameRecorder::AddCommand(RenderContext& context, uint32_t slot, const void* source, int32_t extra) const {
  if (slot >= RenderContext::kSlotCount) {
    Log(kLogRender, kLogError, "RenderSystem: no render target slot %u\n", slot);
    context.discardCommand = DrawCommand{};
    return &context.discardCommand;
  }
  ++context.counters.commandsSubmitted;
  DrawCommand& command = context.slots[slot].commands.Append(DrawCommand{});
  if ((context.modeFlags & kRenderModePicking) && source) {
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
  context.sorter.Sort(lists.commands);
}

uint32_t FrameRecorder::ContiguousQuads(const RenderContext& context, const GrowableArray<DrawCommand>& list,
                                        uint32_t start, uint32_t end) const {
  const uint32_t quadBuffer = tables.QuadIndexBuffer(1);
  const uint32_t maxTriangles = 2 * StaticIndexData::kQuadCount;
  auto isQuads = [&](const DrawCommand& c) {
    return c.vertexBuffer == context.vertexBuffer && c.indexBuffer == quadBuffer && c.firstIndex == 0 &&
           c.primitiveKind == kPrimitiveTriangles;
  };
  if (!isQuads(list[start])) return 1;
  uint32_t triangles = list[start].primitiveCount;
  uint32_t nextVertex = list[start].firstVertex + 2u * triangles;
  uint32_t i = start + 1;
  for (; i < end; ++i) {
    const DrawCommand& c = list[i];
    if (!isQuads(c) || c.firstVertex != nextVertex || triangles + c.primitiveCount > maxTriangles) break;
    triangles += c.primitiveCount;
    nextVertex += 2u * c.primitiveCount;
  }
  return i - start;
}

DrawCommand FrameRecorder::JoinInPlace(const GrowableArray<DrawCommand>& list, uint32_t start, uint32_t count) const {
  DrawCommand joined = list[start];
  for (uint32_t i = start + 1; i < start + count; ++i)
    joined.primitiveCount = static_cast<uint16_t>(joined.primitiveCount + list[i].primitiveCount);
  return joined;
}

uint32_t FrameRecorder::JoinThroughIndices(RenderContext& context, const GrowableArray<DrawCommand>& list,
                                           uint32_t start, uint32_t end, DrawCommand& joined) const {
  const uint32_t perPrimitive = IndicesPerPrimitive(list[start].primitiveKind);
  if (perPrimitive == 0) return 0;
  uint32_t base = list[start].firstVertex;
  for (uint32_t i = start + 1; i < end; ++i) base = std::min(base, list[i].firstVertex);
  const uint32_t firstIndex = context.indexUsed;
  const uint32_t capacity = static_cast<uint32_t>(context.indexData.size());
  uint16_t* stream = context.indexData.data();
  uint32_t used = firstIndex;
  IndexSource source;
  uint32_t primitives = 0;
  uint32_t i = start;
  for (; i < end; ++i) {
    const DrawCommand& c = list[i];
    if (c.indexBuffer != source.name) {
      source.name = c.indexBuffer;
      source.count = firstIndex;
      source.indices = c.indexBuffer == context.indexBuffer ? stream : tables.KeptIndices(c.indexBuffer, source.count);
    }
    const uint32_t count = perPrimitive * c.primitiveCount;
    if (!source.indices || c.firstIndex + static_cast<uint64_t>(count) > source.count ||
        primitives + c.primitiveCount > 0xFFFFu || used + static_cast<uint64_t>(count) > capacity)
      break;
    if (!CopyIndicesRebased(source.indices + c.firstIndex, count, c.firstVertex - base, stream + used)) break;
    used += count;
    primitives += c.primitiveCount;
  }
  if (i - start < 2) return 0;
  context.indexUsed = used;
  joined = list[start];
  joined.indexBuffer = context.indexBuffer;
  joined.firstIndex = firstIndex;
  joined.firstVertex = base;
  joined.primitiveCount = static_cast<uint16_t>(primitives);
  return i - start;
}

bool FrameRecorder::CopyIndicesRebased(const uint16_t* from, uint32_t count, uint32_t offset, uint16_t* to) {
  uint32_t spill = 0;  // any bit above the low 16 of any index
  if (count == 6) {    // one quad: the common case, unrolled
    for (uint32_t k = 0; k < 6; ++k) {
      const uint32_t index = from[k] + offset;
      spill |= index;
      to[k] = static_cast<uint16_t>(index);
    }
    return (spill >> 16) == 0;
  }
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t index = from[k] + offset;
    spill |= index;
    to[k] = static_cast<uint16_t>(index);
  }
  return (spill >> 16) == 0;
}

void FrameRecorder::MergeCommands(RenderContext& context, uint32_t slot) const {
  if (slot >= RenderContext::kSlotCount) return;
  RenderTargetSlot& lists = context.slots[slot];
  if (!lists.merge || context.modeFlags != 0 || r_merge.intValue == 0) return;
  GrowableArray<DrawCommand>& list = lists.commands;
  uint32_t kept = 0;
  for (uint32_t start = 0; start < list.Count();) {
    uint32_t end = start + 1;
    while (end < list.Count() && SameDrawState(list[start], list[end])) ++end;
    // One run of a single draw state: joined in place where its quads follow
    // each other in the stream, else through indices written in list order.
    bool throughIndices = true;
    while (start < end) {
      const uint32_t contiguous = ContiguousQuads(context, list, start, end);
      DrawCommand joined;
      uint32_t consumed = 0;
      if (throughIndices && contiguous < end - start) consumed = JoinThroughIndices(context, list, start, end, joined);
      if (consumed == 0) {
        throughIndices = false;  // what stopped it stops it for the rest of the run
        joined = JoinInPlace(list, start, contiguous);
        consumed = contiguous;
      }
      list[kept++] = joined;
      start += consumed;
    }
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
