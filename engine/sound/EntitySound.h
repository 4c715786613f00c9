#pragma once

#include "engine/scene/Entity.h"

// A placeholder entity class templates may name; it has no properties and
// plays nothing (sounds are played through the sound events).
class CEntitySound : public CEntity {
  VG_REFLECTED_CLASS(CEntitySound)
};
