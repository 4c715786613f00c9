#pragma once

#include "game/flight/EntityZoneTrigger.h"

// The level's goal: a trigger whose command is "succeeded". When it fires its
// first child also runs to anim target 2 (target reached).
class CEntityZoneTarget : public CEntityZoneTrigger {
  VG_REFLECTED_CLASS(CEntityZoneTarget)

 public:
  void OnTrigger() override;
};
