#pragma once

#include <cstdint>

#include "engine/render/GlStateCache.h"
#include "engine/render/RenderContext.h"

class RenderTables;

// Where a texture's mip-map levels come from; kNone samples level 0 only.
enum class MipMapSource : uint8_t {
  kNone,
  kDevice,  // one level given: the device generates the others (GL_GENERATE_MIPMAP)
  kBuilt,   // every level given, those past 0 built from level 0 on the CPU
};

// What a picking frame left at one pixel.
struct PickResult {
  uint32_t slot = 0;
  uint32_t sourceIndex = 0;  // 0: nothing drawn there, or not a picking draw
  RenderSource source;
};

// The GL side of the renderer: the context's fixed state, buffer and texture
// objects, the execution of a recorded frame through the state cache, and the
// picking read-back. Without GL (headless) it hands out stand-in names and
// executes by counting only.
class RenderDevice {
 public:
  explicit RenderDevice(const RenderTables& tables) : tables(tables) {}

  // Needs a current GL context: checks it, logs the GL strings and sets the
  // fixed state. False (with a log line) when GL cannot be reached.
  bool StartLive();
  // The smoothing and hint state, set once the static buffers are built.
  void SetDrawHints();
  void StartHeadless();
  bool Live() const { return live; }
  // The 1x1 white texture bound when a flat-colour draw has none.
  void CreateWhiteTexture();
  // Deletes the white texture and the buffers named.
  void Release(const GrowableArray<uint32_t>& bufferNames);

  // A static element buffer of count indices (a stand-in name without GL).
  uint32_t UploadIndexBuffer(const uint16_t* indices, uint32_t count);
  // The context's streams and their GL buffers; empty slots and lists.
  void CreateContext(RenderContext& context);
  void DestroyContext(RenderContext& context);

  // Uploads the streams and issues every slot into framebuffer (0: the window).
  void ExecuteFrame(RenderContext& context, uint32_t framebuffer, int windowWidth, int windowHeight);

  // A GL texture from mipCount consecutive levels of pixels (nullptr: storage only),
  // sampled through mip-maps unless mipmaps is kNone. pixelType, when not 0, is
  // the GL pixel type of 16-bit data (the 5-5-5-1 layout has no other way in).
  // builtLevels, when given with pixels, holds the levels from 1 on (consecutive),
  // pixels then only level 0. Returns 0 for invalid sizes.
  uint32_t CreateTexture(int width, int height, int channels, int bitsPerPixel, bool luminance, const void* pixels,
                         int mipCount, bool clamp, MipMapSource mipmaps, uint32_t pixelType = 0,
                         const void* builtLevels = nullptr);
  void DestroyTexture(uint32_t name);
  // Textures created with pixels since start, the bytes of the decoded pixels
  // they were given, and those of the mip-map levels built from them.
  uint32_t UploadedTextures() const { return uploadedTextures; }
  uint64_t UploadedPixelBytes() const { return uploadedPixelBytes; }
  uint64_t UploadedBuiltLevelBytes() const { return uploadedBuiltLevelBytes; }

  // Reads the pixel at window position (x, y) of the bound framebuffer after a picking frame.
  PickResult PickSource(const RenderContext& context, int x, int y) const;

 private:
  uint32_t NextStandInName() { return nextStandInName++; }
  void ExecuteSlot(RenderContext& context, uint32_t slotIndex, const int viewport[4]);
  void IssueCommand(RenderContext& context, uint32_t slotIndex, const DrawCommand& command);
  bool CommandFitsIndexBuffer(RenderContext& context, const DrawCommand& command);
  void SetFrameState();
  void SetFrameEndState();
  void SetSlotScissor(const RenderContext& context, const RenderTargetSlot& slot, const int viewport[4]);

  const RenderTables& tables;
  bool live = false;
  uint32_t nextStandInName = 1;
  uint32_t whiteTexture = 0;
  uint32_t uploadedTextures = 0;
  uint64_t uploadedPixelBytes = 0;
  uint64_t uploadedBuiltLevelBytes = 0;
  GlStateCache cache;
};
