#include "game/screens/EndScreenState.h"

#include <cstdio>
#include <cstring>

#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/text/EntityText.h"
#include "game/play/GameplayState.h"

EndScreenState::EndScreenState(ScreenContext& context, GameplayState& level, const char* screenName,
                               const char* templateName, bool allowNext)
    : PopupState(context, screenName, templateName, nullptr), allowNext(allowNext), level(level) {}

void EndScreenState::OnEnter() {
  PopupState::OnEnter();
  activityStampMs = context.nowMs ? context.nowMs() : 0;
  if (ScreenName() == "failed") ShowTitle("LEVEL %d.%d FAILED");
}

void EndScreenState::ShowTitle(const char* format) const {
  auto* title = ObjectCast<CEntityText>(Find("*/title"));
  if (!title) return;
  char text[64];
  snprintf(text, sizeof(text), format, level.LevelNumber() / 100, level.LevelNumber() % 100);
  title->m_string.Set(text);
}

void EndScreenState::OnButton(CEntity* source, const char* command) {
  if (strcmp(command, "restart") == 0 || strcmp(command, "menu") == 0 || strcmp(command, "next") == 0)
    Choose(command);
  else
    PopupState::OnButton(source, command);
}

void EndScreenState::Choose(const char* result) {
  if (Closing()) return;
  level.SetMenuResult(result);
  Close();
}

bool EndScreenState::PadQuiet() const {
  return context.gamepad.connected && (!context.nowMs || context.nowMs() - activityStampMs >= kPadQuietMs);
}

void EndScreenState::HandlePad() {
  if (!PadQuiet()) return;
  const GamepadState& pad = context.gamepad;
  const char* choice = nullptr;
  if (pad.releasedA && allowNext) choice = "next";
  else if (pad.releasedB && allowMenu) choice = "menu";
  else if (pad.releasedY && allowRestart) choice = "restart";
  if (!choice) return;
  Choose(choice);
  if (context.nowMs) activityStampMs = context.nowMs();
}

void EndScreenState::OnKeyDown(int keyCode) {
  if (!OnTopAndIdle() || Closing()) return;
  if (keyCode == kKeyEnter || keyCode == kKeySpace) Choose(allowNext ? "next" : "restart");
  else if (keyCode == kKeyEscape && allowMenu) Choose("menu");
  else if (keyCode == 'R' && allowRestart) Choose("restart");
}
