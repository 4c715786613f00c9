#pragma once

#include "game/flight/EntityZoneSwitchable.h"

// Accelerates the craft inside by m_wind along the zone's local +x axis (its
// rotation and scale apply). Acts whatever its switch level.
class CEntityZoneWind : public CEntityZoneSwitchable {
  VG_REFLECTED_CLASS(CEntityZoneWind)

 public:
  void AffectCraft(CraftBody& body, float dt) override;

  float m_wind = 50.0f;  // world units / s^2

 private:
  static void Declare(ClassDescriptor& descriptor);
};
