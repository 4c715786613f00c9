#pragma once

#include "engine/events/Event.h"

// Asks a particle emitter to spawn a burst at once.
class CEventParticleBurst : public CEvent {
  VG_REFLECTED_CLASS(CEventParticleBurst)
};
