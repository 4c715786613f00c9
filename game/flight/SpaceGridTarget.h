#pragma once

#include "game/flight/GridDent.h"

// What the force points need of the space grid: it takes dents. The grid entity
// implements it; the flight model never looks at the grid's nodes.
class SpaceGridTarget {
 public:
  virtual ~SpaceGridTarget() = default;
  virtual void ApplyDent(const GridDent& dent) = 0;
};
