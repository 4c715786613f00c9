#pragma once

#include "game/flight/EntityZoneSwitchable.h"

// While switched on and holding the craft, the player's pull does nothing.
class CEntityZoneNoControl : public CEntityZoneSwitchable {
  VG_REFLECTED_CLASS(CEntityZoneNoControl)

 public:
  void AffectCraft(CraftBody& body, float dt) override;
};
