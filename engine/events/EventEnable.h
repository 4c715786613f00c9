#pragma once

#include "engine/events/Event.h"

// Enables (m_enable true) or disables a UI entity.
class CEventEnable : public CEvent {
  VG_REFLECTED_CLASS(CEventEnable)

 public:
  bool m_enable = false;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
