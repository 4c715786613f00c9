#pragma once

#include "game/menus/PopupState.h"
#include "game/screens/ScreenContext.h"

class CEntityPlacable;
class GameplayState;

// An end-of-run screen ("failed", "replay"; "succeeded" derives from it): its
// own template is the popup, and its buttons and the pad leave the level a
// result ("next", "restart", "menu") before it closes. The flags say which of
// the pad's choices the screen offers (A next, Y restart, B menu); the keys
// give the same choices (Enter next, or restart without next; R restart;
// Escape or Backspace menu).
class EndScreenState : public PopupState {
 public:
  EndScreenState(ScreenContext& context, GameplayState& level, const char* screenName, const char* templateName,
                 bool allowNext);

  void OnEnter() override;
  void OnLeave() override;
  void Update() override;
  void OnButton(CEntity* source, const char* command) override;
  void HandlePad() override;
  void OnKeyDown(int keyCode) override;

  bool allowNext;
  bool allowRestart = true;
  bool allowMenu = true;

 protected:
  // Leaves result ("next", "restart", "menu", "resume") for the level and
  // closes; one choice per opening.
  void Choose(const char* result);
  // "LEVEL 1.2 FAILED" and the like for the level below.
  void ShowTitle(const char* format) const;
  // Keeps "*/earth" over the craft as the level below draws it.
  void FollowCraft();
  bool Chosen() const { return chosen; }

  ScreenContext& context;
  GameplayState& level;

 private:
  bool chosen = false;
  CEntityPlacable* earth = nullptr;  // "*/earth" of the entered screen, found once
};
