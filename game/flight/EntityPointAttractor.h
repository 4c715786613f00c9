#pragma once

#include <cstdint>

#include "game/flight/EntityPointBase.h"

// Pulls the craft with the constant acceleration m_force / 10 toward the point
// while it is within m_radius (negative forces repel); no fall-off with distance.
// Only when enabled. Damping, type, exponent and inverse shape its grid dent.
class CEntityPointAttractor : public CEntityPointBase {
  VG_REFLECTED_CLASS(CEntityPointAttractor)

 public:
  void ApplyToGrid(SpaceGridTarget& grid) override;
  void ApplyToCraft(CraftBody& body) override;

  bool m_enabled = false;
  float m_radius = 32.0f;  // world units
  float m_force = 1.0f;
  float m_damping = 0.98f;
  int32_t m_type = 0;  // 0 radial, otherwise out of the plane
  float m_exponent = 0.0f;
  bool m_inverse = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
