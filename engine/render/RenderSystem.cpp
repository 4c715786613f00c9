#include "engine/render/RenderSystem.h"

#include "core/LogSystem.h"

RenderSystem::~RenderSystem() {
  if (initialized) Shutdown();
}

RenderTables::IndexUploader RenderSystem::Uploader() {
  return [this](const uint16_t* indices, uint32_t count) { return device.UploadIndexBuffer(indices, count); };
}

bool RenderSystem::Init() {
  if (initialized) Shutdown();
  Log(kLogRender, kLogInfo, "RenderSystem: Init...\n");
  if (!device.StartLive()) return false;
  tables.RegisterStandardFormats(true);
  Log(kLogRender, kLogInfo, "RenderSystem: Genereting...\n");
  tables.BuildStaticBuffers(Uploader());
  device.SetDrawHints();
  tables.RegisterStandardFormats(false);
  tables.BuildRibbonBuffer(Uploader());
  device.CreateWhiteTexture();
  initialized = true;
  return true;
}

void RenderSystem::InitHeadless() {
  if (initialized) Shutdown();
  device.StartHeadless();
  tables.RegisterStandardFormats(true);
  tables.BuildStaticBuffers(Uploader());
  tables.RegisterStandardFormats(false);
  tables.BuildRibbonBuffer(Uploader());
  device.CreateWhiteTexture();
  initialized = true;
}

void RenderSystem::Shutdown() {
  if (!initialized) return;
  Log(kLogRender, kLogInfo, "RenderSystem: Shutdown...\n");
  Log(kLogRender, kLogInfo,
      "... %u textures uploaded from %.2f MB of pixels (%.2f MB more in mip-map levels built from them)\n",
      device.UploadedTextures(), static_cast<double>(device.UploadedPixelBytes()) / (1024.0 * 1024.0),
      static_cast<double>(device.UploadedBuiltLevelBytes()) / (1024.0 * 1024.0));
  device.Release(tables.IndexBufferNames());
  tables.Clear();
  initialized = false;
}
