#pragma once

#include <cstdint>

#include "core/reflection/OwnedText.h"
#include "game/flight/EntityZoneBase.h"

// An area that sends commands: on entering, on leaving, and once per stay after
// m_triggerTime seconds inside. Its first child shows the state (anim target 1
// inside, 0 outside) and may follow the craft (m_sceneAttached).
class CEntityZoneInfo : public CEntityZoneBase {
  VG_REFLECTED_CLASS(CEntityZoneInfo)

 public:
  enum SceneAttached : int32_t { kAttachedNever = 0, kAttachedInside = 1, kAttachedAlways = 2 };

  void AffectCraft(CraftBody& body, float dt) override;
  void OnEnter() override;
  // Resets the time inside, then sends the exit command.
  void OnExit() override;
  virtual void OnTrigger();

  float m_triggerTime = 5.0f;  // seconds
  OwnedText m_enterCommand;
  OwnedText m_exitCommand;
  OwnedText m_triggerCommand;
  int32_t m_sceneAttached = kAttachedNever;
  float timeInside = 0.0f;  // seconds of the current stay

 private:
  static void Declare(ClassDescriptor& descriptor);
};
