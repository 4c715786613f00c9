#pragma once

#include "game/flight/EntityPointBase.h"

// Pulls the craft with the constant acceleration m_force toward the point while
// it is within m_radius. It does not kill: only walls do.
class CEntityPointBlackHole : public CEntityPointBase {
  VG_REFLECTED_CLASS(CEntityPointBlackHole)

 public:
  void ApplyToCraft(CraftBody& body) override;

  float m_radius = 128.0f;  // world units
  float m_force = 10.0f;    // world units / s^2

 private:
  static void Declare(ClassDescriptor& descriptor);
};
