#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/GrowableArray.h"
#include "core/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/TextureEnvMode.h"
#include "engine/render/GlStateCache.h"
#include "engine/render/Matrix4.h"
#include "engine/render/RenderContext.h"
#include "engine/render/StaticIndexData.h"
#include "engine/render/VertexFormat.h"

// Draws debug text for the render system at layer 1023 of the given slot. The text
// renderer implements it and owns the debug fonts, loaded once resources are up
// (index 0 "debug", 1 "arial", 2 "arial_bold": kDebugFontNames).
class DebugTextDrawer {
 public:
  virtual ~DebugTextDrawer() = default;
  virtual void DrawDebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y,
                             uint32_t packedColor, uint16_t matrix, const char* text) = 0;
};

// What a picking frame left at one pixel.
struct PickResult {
  uint32_t slot = 0;
  uint32_t sourceIndex = 0;  // 0: nothing drawn there, or not a picking draw
  RenderSource source;
};

// The batching renderer. Producers write vertices into the context's stream
// and append commands to its slots; each frame is sorted, merged and executed
// with one upload per stream.
//
// Frame hook: Game::Render calls BeginFrame, lets the states fill the slots,
// then SortAndMergeSlots; the main loop's frame draw calls ExecuteFrame before
// the buffers are swapped.
class RenderSystem {
 public:
  static constexpr uint32_t kDebugFontCount = 3;
  static const char* const kDebugFontNames[kDebugFontCount];

  RenderSystem() = default;
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // Needs a current GL context; logs the GL strings and builds the static buffers.
  // Returns false (with a log line) when GL cannot be reached.
  bool Init();
  // The same tables without GL: buffer and texture names are stand-ins and
  // ExecuteFrame only counts. For tools, tests and benchmarks.
  void InitHeadless();
  // Deletes the GL objects the system created (logs "RenderSystem: Shutdown...").
  void Shutdown();
  bool Live() const { return live; }

  // Returns the id of an equal entry, or appends one. Id 0 is the reserved empty entry.
  uint16_t RegisterVertexFormat(uint32_t stride, VertexEnableFunction enable, VertexSetupFunction setup);
  // The registered format, or the empty one for an unknown id.
  const VertexFormat& GetVertexFormat(uint32_t id) const;
  uint16_t SpriteFormat() const { return spriteFormat; }
  uint16_t Sprite2Format() const { return sprite2Format; }
  uint16_t Format3D() const { return format3D; }
  uint16_t DebugFormat() const { return debugFormat; }

  void CreateContext(RenderContext& context);
  void DestroyContext(RenderContext& context);

  // count vertices of stride bytes in the frame's stream; first receives the
  // index of the first one in units of stride. Returns nullptr (first 0, one log
  // line per frame) when the 1 MiB stream is full: the caller skips its draw.
  void* AllocVertices(RenderContext& context, uint32_t& first, uint32_t count, uint32_t stride);
  template <typename Vertex>
  Vertex* AllocVertices(RenderContext& context, uint32_t& first, uint32_t count) {
    return static_cast<Vertex*>(AllocVertices(context, first, count, sizeof(Vertex)));
  }
  // count indices of the dynamic stream, or nullptr when it is full (as above).
  uint16_t* AllocIndices(RenderContext& context, uint32_t& first, uint32_t count);

  // A zeroed command in the given slot. In picking frames (source, extra) is recorded
  // and its index stored in the command. An invalid slot gets a command that is never drawn.
  DrawCommand* AddCommand(RenderContext& context, uint32_t slot, const void* source, int32_t extra);
  // The index of matrix in the frame's list; the last index again when it is bit-identical.
  uint16_t AddMatrix(RenderContext& context, const Matrix4& matrix);

  // Empties every slot, the source and matrix lists and the counters; zeroes the view size.
  void ResetFrame(RenderContext& context);
  // The default window-sized camera on every slot: world units are pixels, origin at the centre, y up.
  void SetDefaultCameras(RenderContext& context, int width, int height);
  // ResetFrame and SetDefaultCameras: the start of every frame.
  void BeginFrame(RenderContext& context, int width, int height);
  void SortCommands(RenderContext& context, uint32_t slot);
  void MergeCommands(RenderContext& context, uint32_t slot);
  // Sort and merge of every slot with more than one command.
  void SortAndMergeSlots(RenderContext& context);
  // Uploads the streams and issues every slot into framebuffer (0: the window).
  void ExecuteFrame(RenderContext& context, uint32_t framebuffer, int windowWidth, int windowHeight);

  // A GL texture from mipCount consecutive levels of pixels (nullptr: storage only).
  // pixelType, when not 0, is the GL pixel type of 16-bit data (the 5-5-5-1 layout
  // has no other way in). Returns 0 for invalid sizes.
  uint32_t CreateTexture(int width, int height, int channels, int bitsPerPixel, bool luminance, const void* pixels,
                         int mipCount, bool clamp, bool mipmaps, uint32_t pixelType = 0);
  void DestroyTexture(uint32_t name);

  // Reads the pixel at window position (x, y) of the bound framebuffer after a picking frame.
  PickResult PickSource(const RenderContext& context, int x, int y) const;

  // Debug primitives: slot 1, layer 1023, no texture. Lines use blend None, filled shapes Blended.
  // matrix nullptr means the identity.
  VertexDebug* DebugLines(RenderContext& context, uint32_t lineCount);
  void DebugArrow(RenderContext& context, Vector2 from, Vector2 to, float headSize, const Color& color,
                  const void* source);
  void DebugRect(RenderContext& context, float x0, float x1, float y0, float y1, const Color colors[4],
                 const Matrix4* matrix, const void* source);
  void DebugRectOutline(RenderContext& context, float x0, float x1, float y0, float y1, const Color& color,
                        const Matrix4* matrix, const void* source);
  void DebugCircle(RenderContext& context, Vector2 center, float radius, const Color& color, const Matrix4* matrix,
                   const void* source);
  void DebugDisc(RenderContext& context, Vector2 center, float radius, const Color& color, const Matrix4* matrix,
                 const void* source);
  void DebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y, const Color& color,
                 const Matrix4* matrix, const char* format, ...) __attribute__((format(printf, 9, 10)));
  void SetDebugTextDrawer(DebugTextDrawer* drawer) { debugTextDrawer = drawer; }

  // The static element buffers (GL names, stand-ins when headless).
  uint32_t LineIndexBuffer() const { return lineBuffer; }
  uint32_t TriangleOutlineIndexBuffer() const { return triangleOutlineBuffer; }
  uint32_t QuadOutlineIndexBuffer() const { return quadOutlineBuffer; }
  // The quad grid of width columns (1: independent quads); 0 for widths without a buffer.
  uint32_t QuadIndexBuffer(uint32_t width) const { return width >= 1 && width <= 64 ? quadBuffers[width - 1] : 0; }
  // The shared-vertex grid of width columns (width + 1 vertices per row, up to 256 rows) for
  // every width 1..64: the quad grid above where there is one, else a grid built for that width
  // (width 1 included, whose quad buffer holds independent quads). 0 outside 1..64.
  uint32_t GridIndexBuffer(uint32_t width) const { return width >= 1 && width <= 64 ? gridBuffers[width - 1] : 0; }
  uint32_t HaloIndexBuffer() const { return haloBuffer; }
  uint32_t FanIndexBuffer() const { return fanBuffer; }
  uint32_t StripIndexBuffer() const { return stripBuffer; }
  uint32_t RibbonIndexBuffer() const { return ribbonBuffer; }
  // The ribbons of segments quads each (1..16 or 512); nullptr for other counts or without the buffer.
  const StaticIndexData::RibbonRange* RibbonRange(uint32_t segments) const;
  // Number of indices in a static buffer or a context's dynamic stream; 0 for unknown names.
  uint32_t IndexBufferSize(const RenderContext& context, uint32_t name) const;

 private:
  struct IndexBufferInfo {
    uint32_t name;
    uint32_t indexCount;
  };

  void BuildStaticBuffers();
  void BuildRibbonBuffer();
  void RegisterStandardFormats(bool first);
  uint32_t UploadIndexBuffer(const uint16_t* indices, uint32_t count);
  uint32_t NextStandInName() { return nextStandInName++; }
  void ExecuteSlot(RenderContext& context, uint32_t slotIndex, const int viewport[4]);
  void IssueCommand(RenderContext& context, uint32_t slotIndex, const DrawCommand& command);
  bool CommandFitsIndexBuffer(RenderContext& context, const DrawCommand& command);
  void SetFrameState();
  void SetFrameEndState();
  void SetSlotScissor(const RenderContext& context, const RenderTargetSlot& slot, const int viewport[4]);
  DrawCommand* AddDebugCommand(RenderContext& context, const void* source, uint32_t indexBuffer, uint16_t kind,
                               uint32_t primitiveCount, uint32_t firstVertex, BlendMode blend, const Matrix4* matrix);

  bool initialized = false;
  bool live = false;
  uint32_t nextStandInName = 1;
  GrowableArray<VertexFormat> vertexFormats;
  uint16_t spriteFormat = 0;
  uint16_t sprite2Format = 0;
  uint16_t format3D = 0;
  uint16_t debugFormat = 0;

  uint32_t lineBuffer = 0;
  uint32_t triangleOutlineBuffer = 0;
  uint32_t quadOutlineBuffer = 0;
  uint32_t quadBuffers[64] = {};
  uint32_t gridBuffers[64] = {};
  uint32_t haloBuffer = 0;
  uint32_t fanBuffer = 0;
  uint32_t stripBuffer = 0;
  uint32_t ribbonBuffer = 0;
  StaticIndexData::RibbonRange ribbonTable[StaticIndexData::kRibbonSegmentCounts] = {};
  GrowableArray<IndexBufferInfo> indexBuffers;
  uint32_t whiteTexture = 0;  // bound on unit 0 when a flat-colour draw has no texture

  GlStateCache cache;
  DebugTextDrawer* debugTextDrawer = nullptr;
};
