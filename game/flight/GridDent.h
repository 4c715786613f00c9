#pragma once

#include "core/Vector2.h"

// One push on the space grid for one frame: every node whose distance d in the
// plane to center is below radius gets the weight w = t^exponent with
// t = d / radius (1 - t when inverse; exponent 0 gives 1). A radial dent pulls
// nodes toward center by force x w and sets their retention for the frame; an
// out-of-plane dent pushes them along z by force x w.
struct GridDent {
  Vector2 center;
  float radius = 0.0f;
  float force = 0.0f;
  float exponent = 0.0f;
  bool inverse = false;
  bool outOfPlane = false;
  float retention = 0.98f;  // radial dents only
};
