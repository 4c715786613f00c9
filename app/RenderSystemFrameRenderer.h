#pragma once

#include "app/RenderSeam.h"

class RenderSystem;

// Connects the game object's frame to the render system.
class RenderSystemFrameRenderer : public FrameRenderer {
 public:
  explicit RenderSystemFrameRenderer(RenderSystem& renderSystem) : renderSystem(renderSystem) {}

  void PrepareFrame(RenderContext* frame) override;
  void ResetFrame(RenderContext* frame, int width, int height) override;
  void SortAndMergeSlots(RenderContext* frame) override;
  void GetViewportSize(const RenderContext* frame, float& width, float& height) const override;
  DrawContext DrawInto(RenderContext* frame) override;
  void DrawFrame(RenderContext* frame, int flags, int width, int height) override;

 private:
  RenderSystem& renderSystem;
};
