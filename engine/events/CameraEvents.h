#pragma once

#include <cstdint>

#include "engine/events/Event.h"

// Camera events can be authored in templates; no entity acts on them, so they
// bubble to the game state unchanged.
class CEventCameraBase : public CEvent {
  VG_REFLECTED_CLASS(CEventCameraBase)
};

class CEventCameraAnim : public CEventCameraBase {
  VG_REFLECTED_CLASS(CEventCameraAnim)

 public:
  uint32_t m_animId = 0;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
