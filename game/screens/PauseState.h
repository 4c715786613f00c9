#pragma once

#include "game/screens/EndScreenState.h"

// The pause screen over a level: "resume", "restart" or "menu" (A or Start,
// Y, B on the pad; Escape, Enter or Space resume, R restarts, M or Backspace go to the menu).
class PauseState : public EndScreenState {
 public:
  PauseState(ScreenContext& context, GameplayState& level);

  void OnEnter() override;
  void OnButton(CEntity* source, const char* command) override;
  void HandlePad() override;
  void OnKeyDown(int keyCode) override;
};
