#pragma once

#include "core/reflection/Object.h"

// The base of every event: a small reflected object an entity hands to another
// entity's HandleEvent. Events bubble up the tree until someone handles them.
class CEvent : public CObject {
  VG_REFLECTED_CLASS(CEvent)

 public:
  // Sound events are played by the first entity that receives them and never bubble.
  virtual bool PlaysSound() const { return false; }
};
