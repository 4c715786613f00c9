#pragma once

#include "game/flight/EntityPointBase.h"

// Within m_radius, replaces the craft's velocity at once by
// m_blend x speed x tangent + (1 - m_blend) x velocity, the tangent being the
// direction to the point turned a quarter turn counter-clockwise (the craft
// circles the point clockwise). m_force only matters to the grid.
class CEntityPointTwirl : public CEntityPointBase {
  VG_REFLECTED_CLASS(CEntityPointTwirl)

 public:
  void ApplyToCraft(CraftBody& body) override;

  float m_radius = 128.0f;  // world units
  float m_force = 10.0f;
  float m_blend = 0.95f;  // 1: fully tangential, 0: no effect

 private:
  static void Declare(ClassDescriptor& descriptor);
};
