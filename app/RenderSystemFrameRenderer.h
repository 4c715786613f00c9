#pragma once

#include "app/RenderSeam.h"
#include "engine/render/RenderDebugDraw.h"

class RenderSystem;

// Connects the game object's frame to the render system.
class RenderSystemFrameRenderer : public FrameRenderer {
 public:
  explicit RenderSystemFrameRenderer(RenderSystem& renderSystem);

  // Draws every entity's gizmos (flags, kDebugDraw*) and the shapes' and widgets'
  // areas over the frame ("--debug-draw"); off by default.
  void EnableDebugDraw(uint32_t flags);

  void PrepareFrame(RenderContext* frame) override;
  void ResetFrame(RenderContext* frame, int width, int height) override;
  void SortAndMergeSlots(RenderContext* frame) override;
  void GetViewportSize(const RenderContext* frame, float& width, float& height) const override;
  DrawContext DrawInto(RenderContext* frame) override;
  void DrawFrame(RenderContext* frame, int flags, int width, int height) override;

 private:
  RenderSystem& renderSystem;
  RenderDebugDraw debugDraw;
  bool debugDrawEnabled = false;
  uint32_t debugDrawFlags = 0;
};
