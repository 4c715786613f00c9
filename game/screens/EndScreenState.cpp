/*
 * Places a marker over the level's craft while the screen is open and turns button, pad and key
 * input into one result for the level underneath. The three input paths meet in Choose, whose
 * chosen flag, cleared on entry, decides which of them counts.
 */
#include "game/screens/EndScreenState.h"

#include <cstring>

#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/EntityQueries.h"
#include "game/menus/MenuEntities.h"
#include "game/menus/MenuServices.h"
#include "game/play/GameplayState.h"

EndScreenState::EndScreenState(ScreenContext& context, GameplayState& level, const char* screenName,
                               const char* templateName, bool allowNext)
    : PopupState(context.menu, screenName, nullptr, templateName),
      allowNext(allowNext),
      context(context),
      level(level) {}

void EndScreenState::OnEnter() {
  PopupState::OnEnter();
  chosen = false;
  earth = Content() ? ObjectCast<CEntityPlacable>(FindByPath(Content(), "*/earth")) : nullptr;
  // Other screens keep their template's title here; a derived class may set its own after this
  // call.
  if (ScreenName() == "failed") ShowTitle("LEVEL %d.%d FAILED");
}

void EndScreenState::OnLeave() {
  earth = nullptr;
  PopupState::OnLeave();
}

void EndScreenState::Update() {
  PopupState::Update();
  FollowCraft();
}

void EndScreenState::FollowCraft() {
  CEntity* craft = level.Craft();
  CEntity* levelCamera = level.GetCamera();
  CEntity* ownCamera = GetCamera();
  // The marker stays where it was while any of the four is absent.
  if (!earth || !craft || !levelCamera || !ownCamera) return;
  // From the level's world into its view, and from there into this screen's world.
  const Vector2 inView = levelCamera->GetWorldMatrixInverse().TransformPoint(craft->GetWorldPosition());
  earth->SetPosition(ownCamera->GetWorldMatrix().TransformPoint(inView));
}

void EndScreenState::ShowTitle(const char* format) const {
  // Level 102 shows as 1.2 and level 112 as 1.12.
  SetMenuText(Content(), "*/title", format, level.LevelNumber() / 100, level.LevelNumber() % 100);
}

void EndScreenState::OnButton(CEntity* source, const char* command) {
  if (strcmp(command, "restart") == 0 || strcmp(command, "menu") == 0 || strcmp(command, "next") == 0)
    Choose(command);
  else
    PopupState::OnButton(source, command);
}

void EndScreenState::Choose(const char* result) {
  // OnButton does not test the flag itself, so this guard keeps a second press from replacing the
  // result already left.
  if (chosen) return;
  chosen = true;
  level.SetMenuResult(result);
  Close();
}

void EndScreenState::HandlePad() {
  if (!PadReady() || chosen) return;
  const GamepadState& pad = services.gamepad;
  const char* choice = nullptr;
  // With several buttons released in one frame, A goes before B and B before Y; one the screen
  // does not offer falls through to the next.
  if (pad.releasedA && allowNext)
    choice = "next";
  else if (pad.releasedB && allowMenu)
    choice = "menu";
  else if (pad.releasedY && allowRestart)
    choice = "restart";
  if (!choice) return;
  Choose(choice);
  MarkInputHandled();
}

void EndScreenState::OnKeyDown(int keyCode) {
  if (!OnTop() || chosen) return;
  if (keyCode == kKeyEnter || keyCode == kKeySpace)
    Choose(allowNext ? "next" : "restart");
  else if ((keyCode == kKeyEscape || keyCode == kKeyBackspace) && allowMenu)
    Choose("menu");
  else if (keyCode == 'R' && allowRestart)
    Choose("restart");
}
