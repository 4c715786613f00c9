#pragma once

#include "game/flight/EntityZoneSwitchable.h"

// While the control point lies inside, the player's pull does nothing and does
// not dent the grid. The flight step asks it directly; it ignores its switch level.
class CEntityZoneNoWarp : public CEntityZoneSwitchable {
  VG_REFLECTED_CLASS(CEntityZoneNoWarp)
};
