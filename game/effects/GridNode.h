#pragma once

// A point of the space grid in 3-D: x and y in the world plane, z the
// displacement out of it.
struct GridVector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// One spring node of the grid.
struct GridNode {
  GridVector position;
  GridVector velocity;
  GridVector force;     // accumulated this frame, cleared by the integration
  float retention = 0;  // velocity kept per frame; a dent may change it for one frame
};
