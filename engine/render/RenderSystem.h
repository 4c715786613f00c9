#pragma once

#include "engine/render/DebugPrimitives.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTables.h"
#include "engine/render/TextureEnvMode.h"

// The batching renderer, in three parts: the static tables draws name
// (RenderTables), the recording of a frame into a RenderContext (FrameRecorder,
// no GL) and the GL execution with its buffers and textures (RenderDevice); the
// debug primitives record through the same path. Each frame is recorded, sorted,
// merged and executed with one upload per stream.
//
// Frame hook: Game::Render has the recorder begin the frame, lets the states fill
// the slots, then sorts and merges them; the main loop's frame draw has the device
// execute the frame before the buffers are swapped.
class RenderSystem {
 public:
  RenderSystem() = default;
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // The CPU part of Init, ahead of it and on any thread (no context needed):
  // the static buffers' index patterns.
  void PrepareStaticBuffers() { tables.PrepareStaticBuffers(); }
  // Needs a current GL context; logs the GL strings and builds the static buffers.
  // Returns false (with a log line) when GL cannot be reached.
  bool Init();
  // The same tables without GL: buffer and texture names are stand-ins and
  // ExecuteFrame only counts. For tools, tests and benchmarks.
  void InitHeadless();
  // Deletes the GL objects the system created (logs "RenderSystem: Shutdown...").
  void Shutdown();
  bool Live() const { return device.Live(); }

  const RenderTables& Tables() const { return tables; }
  RenderTables& Tables() { return tables; }
  const FrameRecorder& Recorder() const { return recorder; }
  RenderDevice& Device() { return device; }
  const RenderDevice& Device() const { return device; }
  DebugPrimitives& Debug() { return debug; }

 private:
  RenderTables::IndexUploader Uploader();

  bool initialized = false;
  RenderTables tables;
  FrameRecorder recorder{tables};
  RenderDevice device{tables};
  DebugPrimitives debug{tables, recorder};
};
