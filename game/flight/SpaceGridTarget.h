#pragma once

#include <cstdint>

#include "core/Vector2.h"

// One attractor's dent in the space grid, as the force points describe it.
struct GridDent {
  Vector2 center;       // world units
  float radius = 0.0f;  // nodes strictly closer than this (planar) are dented
  float force = 0.0f;
  float damping = 0.0f;   // velocity retention of the dented nodes this frame (radial dents)
  int32_t type = 0;       // 0: pull in the plane toward center; otherwise push out of the plane
  float exponent = 0.0f;  // weight w = t^exponent, t = distance / radius
  bool inverse = false;   // t = 1 - distance / radius instead
};

// What the force points need of the space grid: it takes dents. The grid entity
// implements it; the flight model never looks at the grid's nodes.
class SpaceGridTarget {
 public:
  virtual ~SpaceGridTarget() = default;
  virtual void ApplyDent(const GridDent& dent) = 0;
};
