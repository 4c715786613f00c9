#pragma once

#include "core/reflection/OwnedText.h"
#include "engine/events/Event.h"

// A command for the game (menu actions, level commands): it bubbles to the game state.
class CEventScript : public CEvent {
  VG_REFLECTED_CLASS(CEventScript)

 public:
  OwnedText m_script;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
