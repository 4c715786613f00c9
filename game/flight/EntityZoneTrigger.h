#pragma once

#include "game/flight/EntityZoneInfo.h"

// An info zone that shows, while the craft is inside, the seconds left until it
// fires ("%.2f") in its first text descendant.
class CEntityZoneTrigger : public CEntityZoneInfo {
  VG_REFLECTED_CLASS(CEntityZoneTrigger)

 public:
  // Shows the countdown, then updates the subtree.
  void Update(float dt) override;
  void OnTrigger() override;

 protected:
  // Writes max(0, m_triggerTime - time inside) into the first text descendant.
  void ShowCountdown();
};
