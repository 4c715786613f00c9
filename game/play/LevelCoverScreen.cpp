/*
 * Turns button commands and key presses on a screen over the level into one result string for the
 * level. Both inputs end in Leave, which decides whether the screen may close, hands the result
 * over and then pops the screen.
 */
#include "game/play/LevelCoverScreen.h"

#include <cstring>

#include "app/Game.h"
#include "core/LogSystem.h"
#include "engine/events/EventScript.h"
#include "engine/platform/KeyCodes.h"
#include "game/play/GameplayState.h"

LevelCoverScreen::LevelCoverScreen(Game& game, GameplayState& level, const char* templateName,
                                   SceneTemplateSource* templates, const char* escapeResult, const char* confirmResult)
    : SceneState(templateName, templates),
      game(game),
      level(level),
      escapeResult(escapeResult),
      confirmResult(confirmResult) {}

int LevelCoverScreen::OnCommand(CEntity* /*source*/, CEvent* event) {
  const auto* script = ObjectCast<CEventScript>(event);
  const char* command = script ? script->m_script.Get() : nullptr;
  if (!command) return 0;
  // Only an exact, case-sensitive match leaves the screen; other commands are just logged.
  for (const char* result : {"restart", "menu", "next", "continue"})
    if (strcmp(command, result) == 0) {
      Leave(result);
      return 0;
    }
  Log(kLogGame, kLogVerbose, "Command '%s' is not known here\n", command);
  return 0;
}

void LevelCoverScreen::OnKeyDown(int keyCode) {
  if (keyCode == kKeyEscape)
    Leave(escapeResult.c_str());
  else if (keyCode == kKeyEnter || keyCode == kKeySpace)
    Leave(confirmResult.c_str());
  else if (keyCode == 'R')
    Leave("restart");
}

void LevelCoverScreen::Leave(const char* result) {
  // Input is dropped while a transition runs or another state lies on top, so StatePop cannot
  // remove a state other than this one.
  if (game.TransitionRunning() || game.TopState() != this) return;
  level.SetMenuResult(result);
  game.StatePop(false, true);
}
