#pragma once

#include "engine/scene/Entity.h"

// The sound entity class templates may name. It has no properties and plays
// nothing itself: sounds are played through the sound events.
class CEntitySound : public CEntity {
  VG_REFLECTED_CLASS(CEntitySound)
};
