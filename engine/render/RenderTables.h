#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "core/GrowableArray.h"
#include "engine/render/StaticIndexData.h"
#include "engine/render/VertexFormat.h"

struct RenderContext;

// The static tables every draw names: the registered vertex formats and the
// static element buffers. Built once when the render system starts; the buffer
// names come from the uploader (GL buffers, or stand-ins without GL).
class RenderTables {
 public:
  // Uploads count indices and returns the buffer's name.
  using IndexUploader = std::function<uint32_t(const uint16_t* indices, uint32_t count)>;

  // first: empties the table and registers the two sprite formats; then the 3-D
  // and debug formats. Start-up registers them in two steps around the buffers.
  void RegisterStandardFormats(bool first);
  // Returns the id of an equal entry, or appends one. Id 0 is the reserved empty entry.
  uint16_t RegisterVertexFormat(uint32_t stride, VertexEnableFunction enable, VertexSetupFunction setup);
  // The registered format, or the empty one for an unknown id.
  const VertexFormat& GetVertexFormat(uint32_t id) const;
  uint16_t SpriteFormat() const { return spriteFormat; }
  uint16_t Sprite2Format() const { return sprite2Format; }
  uint16_t Format3D() const { return format3D; }
  uint16_t DebugFormat() const { return debugFormat; }

  // The index patterns of BuildStaticBuffers, made ahead on any thread before
  // it (the game makes them while its window opens), so that it only uploads.
  void PrepareStaticBuffers();
  // Every buffer but the ribbons, with one log line each.
  void BuildStaticBuffers(const IndexUploader& upload);
  void BuildRibbonBuffer(const IndexUploader& upload);
  // Forgets the formats and buffers (whoever uploaded them deletes them first).
  void Clear();
  // The names of every static buffer built.
  GrowableArray<uint32_t> IndexBufferNames() const;

  uint32_t LineIndexBuffer() const { return lineBuffer; }
  uint32_t TriangleOutlineIndexBuffer() const { return triangleOutlineBuffer; }
  uint32_t QuadOutlineIndexBuffer() const { return quadOutlineBuffer; }
  // The quad grid of width columns (1: independent quads); 0 for widths without a buffer.
  uint32_t QuadIndexBuffer(uint32_t width) const { return width >= 1 && width <= 64 ? quadBuffers[width - 1] : 0; }
  // The shared-vertex grid of width columns (width + 1 vertices per row, up to 256 rows) for
  // every width 1..64: the quad grid above where there is one, else a grid built for that width
  // (width 1 included, whose quad buffer holds independent quads) when it is first asked for,
  // so start-up uploads none of the widths no draw uses. 0 outside 1..64.
  uint32_t GridIndexBuffer(uint32_t width) const;
  uint32_t HaloIndexBuffer() const { return haloBuffer; }
  uint32_t FanIndexBuffer() const { return fanBuffer; }
  uint32_t StripIndexBuffer() const { return stripBuffer; }
  uint32_t RibbonIndexBuffer() const { return ribbonBuffer; }
  // The ribbons of segments quads each (1..16 or 512); nullptr for other counts or without the buffer.
  const StaticIndexData::RibbonRange* RibbonRange(uint32_t segments) const;
  // Number of indices in a static buffer or a context's dynamic stream; 0 for unknown names.
  uint32_t IndexBufferSize(const RenderContext& context, uint32_t name) const;
  // The CPU copy of a static buffer's indices (count receives their number), kept for the
  // buffers whose draws the recorder joins; nullptr for the others and unknown names.
  const uint16_t* KeptIndices(uint32_t name, uint32_t& count) const;

 private:
  struct IndexBufferInfo {
    uint32_t name;
    uint32_t indexCount;
    std::vector<uint16_t> kept;  // empty unless the buffer's draws may be joined
  };
  // The patterns of the static buffers, in their building order.
  struct StaticIndexSet {
    std::vector<uint16_t> lines;
    std::vector<uint16_t> triangleOutlines;
    std::vector<uint16_t> quadOutlines;
    std::vector<uint16_t> quads;
    std::vector<uint16_t> grids[std::size(StaticIndexData::kGridWidths)];
    std::vector<uint16_t> halo;
    std::vector<uint16_t> fan;
    std::vector<uint16_t> strip;
  };
  static StaticIndexSet MakeStaticIndices();
  uint32_t Upload(const IndexUploader& upload, const uint16_t* indices, uint32_t count, bool keep = true) const;
  // The same for a pattern the table may keep as it is.
  uint32_t Upload(const IndexUploader& upload, std::vector<uint16_t>&& indices, bool keep = true) const;

  GrowableArray<VertexFormat> vertexFormats;
  uint16_t spriteFormat = 0;
  uint16_t sprite2Format = 0;
  uint16_t format3D = 0;
  uint16_t debugFormat = 0;

  uint32_t lineBuffer = 0;
  uint32_t triangleOutlineBuffer = 0;
  uint32_t quadOutlineBuffer = 0;
  uint32_t quadBuffers[64] = {};
  // Filled as draws ask (GridIndexBuffer), through the uploader of BuildStaticBuffers.
  mutable uint32_t gridBuffers[64] = {};
  IndexUploader gridUploader;
  uint32_t haloBuffer = 0;
  uint32_t fanBuffer = 0;
  uint32_t stripBuffer = 0;
  uint32_t ribbonBuffer = 0;
  StaticIndexData::RibbonRange ribbonTable[StaticIndexData::kRibbonSegmentCounts] = {};
  mutable GrowableArray<IndexBufferInfo> indexBuffers;  // grows with the grids built on demand
  std::unique_ptr<StaticIndexSet> prepared;              // from PrepareStaticBuffers until built
};
