#include "engine/render/RenderTables.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

#include "core/LogSystem.h"
#include "engine/render/RenderContext.h"

namespace {
float Kilobytes(size_t indexCount) { return static_cast<float>(indexCount * sizeof(uint16_t)) / 1024.0f; }
}  // namespace

void RenderTables::RegisterStandardFormats(bool first) {
  if (first) {
    vertexFormats.Clear();
    vertexFormats.Append(VertexFormat{});  // reserved empty entry 0
    const VertexFormat sprite = SpriteVertexFormat();
    const VertexFormat sprite2 = Sprite2VertexFormat();
    spriteFormat = RegisterVertexFormat(sprite.stride, sprite.enable, sprite.setup);
    sprite2Format = RegisterVertexFormat(sprite2.stride, sprite2.enable, sprite2.setup);
    return;
  }
  const VertexFormat textured3D = Vertex3DFormat();
  const VertexFormat debug = DebugVertexFormat();
  format3D = RegisterVertexFormat(textured3D.stride, textured3D.enable, textured3D.setup);
  debugFormat = RegisterVertexFormat(debug.stride, debug.enable, debug.setup);
}

uint16_t RenderTables::RegisterVertexFormat(uint32_t stride, VertexEnableFunction enable, VertexSetupFunction setup) {
  for (uint32_t i = 1; i < vertexFormats.Count(); ++i) {
    const VertexFormat& known = vertexFormats[i];
    if (known.stride == stride && known.enable == enable && known.setup == setup) return static_cast<uint16_t>(i);
  }
  if (vertexFormats.Empty()) vertexFormats.Append(VertexFormat{});
  vertexFormats.Append(VertexFormat{setup, enable, stride});
  return static_cast<uint16_t>(vertexFormats.Count() - 1);
}

const VertexFormat& RenderTables::GetVertexFormat(uint32_t id) const {
  static const VertexFormat kEmpty{};
  return id < vertexFormats.Count() ? vertexFormats[id] : kEmpty;
}

uint32_t RenderTables::Upload(const IndexUploader& upload, const uint16_t* indices, uint32_t count, bool keep) const {
  return Upload(upload, std::vector<uint16_t>(indices, indices + count), keep);
}

uint32_t RenderTables::Upload(const IndexUploader& upload, std::vector<uint16_t>&& indices, bool keep) const {
  const uint32_t count = static_cast<uint32_t>(indices.size());
  const uint32_t name = upload(indices.data(), count);
  if (!keep) std::vector<uint16_t>().swap(indices);
  indexBuffers.Append({name, count, std::move(indices)});
  return name;
}

RenderTables::StaticIndexSet RenderTables::MakeStaticIndices() {
  using namespace StaticIndexData;
  StaticIndexSet set;
  set.lines = Lines();
  set.triangleOutlines = TriangleOutlines();
  set.quadOutlines = QuadOutlines();
  set.quads = Quads();
  for (size_t i = 0; i < std::size(kGridWidths); ++i) set.grids[i] = QuadGrid(kGridWidths[i]);
  set.halo = Halo();
  set.fan = Fan();
  set.strip = Strip();
  return set;
}

void RenderTables::PrepareStaticBuffers() { prepared = std::make_unique<StaticIndexSet>(MakeStaticIndices()); }

void RenderTables::BuildStaticBuffers(const IndexUploader& uploader) {
  using namespace StaticIndexData;
  StaticIndexSet set = prepared ? std::move(*prepared) : MakeStaticIndices();
  prepared.reset();
  float kilobytes = 0.0f;  // of the buffer uploaded last, for its log line
  const auto upload = [this, &uploader, &kilobytes](std::vector<uint16_t>& indices, bool keep = true) {
    kilobytes = Kilobytes(indices.size());
    return Upload(uploader, std::move(indices), keep);
  };
  lineBuffer = upload(set.lines);
  Log(kLogRender, kLogInfo, "... indicies for %d lines: %.2f KB\n", kLineCount, kilobytes);
  triangleOutlineBuffer = upload(set.triangleOutlines);
  Log(kLogRender, kLogInfo, "... indicies for %d tris lines: %.2f KB\n", kTriangleOutlineCount, kilobytes);
  quadOutlineBuffer = upload(set.quadOutlines, false);
  Log(kLogRender, kLogInfo, "... indicies for %d quad lines: %.2f KB\n", kQuadOutlineCount, kilobytes);
  std::fill(std::begin(quadBuffers), std::end(quadBuffers), 0u);
  quadBuffers[0] = upload(set.quads);
  Log(kLogRender, kLogInfo, "... indicies for %d quads(%dx%d): %.2f KB\n", kQuadCount, 1, 1, kilobytes);
  for (size_t i = 0; i < std::size(kGridWidths); ++i) {
    const uint32_t width = kGridWidths[i];
    quadBuffers[width - 1] = upload(set.grids[i]);
    Log(kLogRender, kLogInfo, "... indicies for %d quads(%dx%d): %.2f KB\n", 1, width, kGridRows, kilobytes);
  }
  haloBuffer = upload(set.halo);
  Log(kLogRender, kLogInfo, "... indicies halo: %.2f KB\n", kilobytes);
  fanBuffer = upload(set.fan);
  Log(kLogRender, kLogInfo, "... indicies for %d tris in fan: %.2f KB\n", kFanTriangles, kilobytes);
  stripBuffer = upload(set.strip);
  Log(kLogRender, kLogInfo, "... indicies for %d quads in strip: %.2f KB\n", kStripQuads, kilobytes);
  // Grids for the widths the table above leaves out come when first asked for.
  std::fill(std::begin(gridBuffers), std::end(gridBuffers), 0u);
  for (uint32_t width : kGridWidths) gridBuffers[width - 1] = quadBuffers[width - 1];
  gridUploader = uploader;
}

uint32_t RenderTables::GridIndexBuffer(uint32_t width) const {
  if (width < 1 || width > 64) return 0;
  uint32_t& grid = gridBuffers[width - 1];
  if (!grid && gridUploader) {
    const std::vector<uint16_t> indices = StaticIndexData::QuadGrid(width);
    grid = Upload(gridUploader, indices.data(), static_cast<uint32_t>(indices.size()), false);
  }
  return grid;
}

void RenderTables::BuildRibbonBuffer(const IndexUploader& upload) {
  using namespace StaticIndexData;
  ribbonBuffer = 0;
  uint16_t* scratch = new (std::nothrow) uint16_t[kRibbonScratchBytes / sizeof(uint16_t)];
  if (!scratch) {
    Log(kLogRender, kLogError, "Could not allocated memory for indices\n");
    return;
  }
  const uint32_t count = Ribbons(scratch, ribbonTable);
  ribbonBuffer = Upload(upload, scratch, count);
  delete[] scratch;
}

void RenderTables::Clear() {
  indexBuffers.Clear();
  std::fill(std::begin(gridBuffers), std::end(gridBuffers), 0u);
  gridUploader = nullptr;
  vertexFormats.Clear();
}

GrowableArray<uint32_t> RenderTables::IndexBufferNames() const {
  GrowableArray<uint32_t> names;
  for (const IndexBufferInfo& info : indexBuffers) names.Append(info.name);
  return names;
}

const StaticIndexData::RibbonRange* RenderTables::RibbonRange(uint32_t segments) const {
  if (!ribbonBuffer) return nullptr;
  for (const StaticIndexData::RibbonRange& range : ribbonTable)
    if (range.segments == segments) return &range;
  return nullptr;
}

uint32_t RenderTables::IndexBufferSize(const RenderContext& context, uint32_t name) const {
  if (name != 0 && name == context.indexBuffer) return RenderContext::kDynamicIndexCount;
  for (const IndexBufferInfo& info : indexBuffers)
    if (info.name == name) return info.indexCount;
  return 0;
}

const uint16_t* RenderTables::KeptIndices(uint32_t name, uint32_t& count) const {
  count = 0;
  for (const IndexBufferInfo& info : indexBuffers)
    if (info.name == name) {
      if (info.kept.empty()) return nullptr;
      count = static_cast<uint32_t>(info.kept.size());
      return info.kept.data();
    }
  return nullptr;
}
