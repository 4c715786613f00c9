#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Matrix4.h"

// An integer rectangle in world units (clip boxes) or window pixels (picking).
struct IntRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

// One of the 12 draw lists of a frame, with the camera it is seen through.
// Slots are drawn in index order into the same framebuffer.
struct RenderTargetSlot {
  GrowableArray<DrawCommand> commands;
  Matrix4 spare0;  // free for the camera set-up (the camera matrix)
  Matrix4 spare1;
  Matrix4 view;        // maps the unit square onto the slot's visible world rectangle (culling)
  Matrix4 projection;  // world to clip space, loaded into GL_PROJECTION
  float width = 0.0f;  // the slot's virtual size
  float height = 0.0f;
  uint8_t active = 1;
  uint8_t sort = 1;
  uint8_t merge = 1;
  IntRect clip;  // world rectangle the slot is clipped to when clipEnabled
  uint8_t clipEnabled = 0;
};
