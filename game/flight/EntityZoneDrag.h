#pragma once

#include "game/flight/EntityZoneSwitchable.h"

// Slows the craft inside by up to m_drag x speed per second, never below
// m_velocityThreshold; a slower craft is untouched. Acts whatever its switch level.
class CEntityZoneDrag : public CEntityZoneSwitchable {
  VG_REFLECTED_CLASS(CEntityZoneDrag)

 public:
  void AffectCraft(CraftBody& body, float dt) override;

  float m_drag = 50.0f;               // per second
  float m_velocityThreshold = 16.0f;  // world units / s

 private:
  static void Declare(ClassDescriptor& descriptor);
};
