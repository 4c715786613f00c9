/*
 * Offers resume, restart and menu over a running level, reusing the result handling of the end
 * screens. It replaces their button, pad and key handlers because "resume" takes the place of
 * "next", but every choice still goes through Choose and so counts once per opening.
 */
#include "game/screens/PauseState.h"

#include <cstring>

#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "game/menus/MenuServices.h"

PauseState::PauseState(ScreenContext& context, GameplayState& level)
    : EndScreenState(context, level, "pause", "menu_pause", false) {}

void PauseState::OnEnter() {
  // Must come first: it clears the choice of the last opening, without which Choose would ignore
  // every press.
  EndScreenState::OnEnter();
  ShowTitle("PAUSE (LEVEL: %d.%d)");
}

void PauseState::OnButton(CEntity* source, const char* command) {
  if (strcmp(command, "resume") == 0 || strcmp(command, "restart") == 0 || strcmp(command, "menu") == 0)
    Choose(command);
  else
    PopupState::OnButton(source, command);
}

void PauseState::HandlePad() {
  if (!PadReady() || Chosen()) return;
  const GamepadState& pad = services.gamepad;
  const char* choice = nullptr;
  // The tests run in order of precedence: resume wins over menu, and menu over restart, when
  // several are released together.
  if (pad.releasedA || pad.start)
    choice = "resume";
  else if (pad.releasedB)
    choice = "menu";
  else if (pad.releasedY)
    choice = "restart";
  if (!choice) return;
  MarkInputHandled();
  Choose(choice);
}

void PauseState::OnKeyDown(int keyCode) {
  if (!OnTop() || Chosen()) return;
  // Escape goes back to the level here, while on the end screens it leaves for the menu.
  if (keyCode == kKeyEscape || keyCode == kKeyEnter || keyCode == kKeySpace)
    Choose("resume");
  else if (keyCode == 'R')
    Choose("restart");
  else if (keyCode == 'M' || keyCode == kKeyBackspace)
    Choose("menu");
}
