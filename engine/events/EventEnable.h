#pragma once

#include "engine/events/Event.h"

// Enables (m_enable true) or disables a UI entity.
class CEventEnable : public CEvent {
  VG_REFLECTED_CLASS(CEventEnable)

 public:
  // Out of line on purpose: callers that inline a cast of a smaller event
  // otherwise make the optimiser warn about a read it cannot prove unreachable.
  bool Enables() const;

  bool m_enable = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
