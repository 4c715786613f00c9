#include "game/IntroState.h"

#include "app/Game.h"
#include "engine/events/AnimEvents.h"
#include "engine/platform/KeyCodes.h"

IntroState::IntroState(Game& game, const char* templateName, SceneTemplateSource* templates)
    : SceneState(templateName, templates), game(game) {}

void IntroState::OnEnter() {
  leavePending = false;
  SceneState::OnEnter();
}

void IntroState::Update() {
  SceneState::Update();
  if (leavePending && !game.TransitionRunning() && game.TopState() == this) Leave();
}

void IntroState::OnKeyDown(int keyCode) {
  if (keyCode == kKeyEscape) Leave();
}

int IntroState::OnEvent(CEntity* source, CEvent* event) {
  // Only the end of the intro scene itself; a nested scene's end stays inside it.
  if (ObjectCast<CEventAnimEnd>(event) && instance && source == instance) {
    // A scene shorter than the fade into it ends while the transition still runs;
    // leaving is then put off until it is over.
    if (game.TransitionRunning())
      leavePending = true;
    else
      Leave();
    return 0;
  }
  return SceneState::OnEvent(source, event);
}

void IntroState::Leave() {
  leavePending = false;
  if (game.StateCount() <= 1)
    game.StateSwitch("menu");
  else
    game.StatePop(true, true);
}
