#pragma once

#include "game/flight/EntityZoneBase.h"

// A zone with a switch level: > 0 means on; it is also the opacity the zone
// renderer draws it with.
class CEntityZoneSwitchable : public CEntityZoneBase {
  VG_REFLECTED_CLASS(CEntityZoneSwitchable)

 public:
  float m_enabled = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
