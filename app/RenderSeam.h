#pragma once

#include "engine/render/DrawContext.h"

// What the game object needs of the render system around its own drawing: the
// frame (a RenderContext) belongs to the render system and the application only
// passes it along. Without one (tests, or before the render system is connected)
// the steps are skipped, draws record nothing and the viewport is the whole window.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Sets up the twelve slots once, when the game starts.
  virtual void PrepareFrame(RenderContext* frame) = 0;
  // Empties the slots and gives each the default window-sized view.
  virtual void ResetFrame(RenderContext* frame, int width, int height) = 0;
  // Sorts and merges every slot holding more than one draw entry.
  virtual void SortAndMergeSlots(RenderContext* frame) = 0;
  // The letterboxed viewport the top state's camera set-up stored, in pixels.
  virtual void GetViewportSize(const RenderContext* frame, float& width, float& height) const = 0;
  // The context the states' draws record into this frame with (slot 0).
  virtual DrawContext DrawInto(RenderContext* frame) { return DrawContext{nullptr, frame}; }
  // Executes the frame's draw commands.
  virtual void DrawFrame(RenderContext* frame, int flags, int width, int height) = 0;
};
