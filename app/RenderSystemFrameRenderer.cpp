#include "app/RenderSystemFrameRenderer.h"

#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"

RenderSystemFrameRenderer::RenderSystemFrameRenderer(RenderSystem& renderSystem)
    : renderSystem(renderSystem), debugDraw(renderSystem.Debug()) {}

void RenderSystemFrameRenderer::EnableDebugDraw(uint32_t flags) {
  debugDrawEnabled = true;
  debugDrawFlags = flags;
}

// The context is created by the render system's frame drawer before the game
// starts; preparing it again would drop its buffers.
void RenderSystemFrameRenderer::PrepareFrame(RenderContext*) {}

void RenderSystemFrameRenderer::ResetFrame(RenderContext* frame, int width, int height) {
  renderSystem.Recorder().BeginFrame(*frame, width, height);
}

void RenderSystemFrameRenderer::SortAndMergeSlots(RenderContext* frame) {
  renderSystem.Recorder().SortAndMergeSlots(*frame);
}

void RenderSystemFrameRenderer::GetViewportSize(const RenderContext* frame, float& width, float& height) const {
  if (frame->viewWidth > 0 && frame->viewHeight > 0) {
    width = static_cast<float>(frame->viewWidth);
    height = static_cast<float>(frame->viewHeight);
  }
}

DrawContext RenderSystemFrameRenderer::DrawInto(RenderContext* frame) {
  if (!debugDrawEnabled) return DrawContext{&renderSystem, frame};
  debugDraw.Bind(frame);
  return DrawContext{&renderSystem, frame, 0, &debugDraw, debugDrawFlags};
}

// The game's frame always goes to the window's framebuffer (0).
void RenderSystemFrameRenderer::DrawFrame(RenderContext* frame, int, int width, int height) {
  renderSystem.Device().ExecuteFrame(*frame, 0, width, height);
}
