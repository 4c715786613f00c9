#pragma once

#include "game/flight/EntityZoneSwitchable.h"

// An area without effect, for zone renderers to draw.
class CEntityZoneNoVis : public CEntityZoneSwitchable {
  VG_REFLECTED_CLASS(CEntityZoneNoVis)
};
