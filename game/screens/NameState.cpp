/*
 * Edits the player's display name through two strings: key presses change only the entry buffer,
 * and Update turns a changed buffer into the allowed name that is shown. After each such step both
 * strings are equal, so a difference between them means input not yet taken over. Saving writes
 * the name to the user store and closes; the left flag then blocks further keys, pad input and
 * saves until the next OnEnter.
 */
#include "game/screens/NameState.h"

#include <cmath>
#include <cstring>

#include "app/Game.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/TextFunctions.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityQueries.h"
#include "engine/text/EntityText.h"
#include "game/menus/MenuServices.h"
#include "online/KeyValueStore.h"
#include "online/ServerClient.h"

namespace {

bool TypableCharacter(int code) {
  // Codes outside 1 to 127 are refused before the cast to char, so each accepted code is one ASCII
  // character.
  if (code <= 0 || code >= 0x80) return false;
  const std::string one(1, static_cast<char>(code));
  return KeepNameCharacters(one) == one;
}

std::string CutToName(const std::string& text) {
  return text.size() > NameState::kMaxName ? text.substr(0, NameState::kMaxName) : text;
}

}  // namespace

NameState::NameState(ScreenContext& context) : PopupState(context.menu, "name", "menu_name"), context(context) {}

void NameState::OnEnter() {
  PopupState::OnEnter();
  left = false;
  // An empty stored name counts as none: saving "" brings the default name back at the next
  // opening.
  const char* stored = context.server.UserStore().Tree()->GetString("me/name");
  // Whatever the store holds, the edit starts from an allowed name of at most kMaxName characters.
  name = CutToName(KeepNameCharacters(stored && *stored ? stored : kDefaultName));
  entry = name;
  nameText = Content() ? ObjectCast<CEntityText>(FindByPath(Content(), "*/name/*/name")) : nullptr;
  ShowName();
}

void NameState::OnKeyUp(int code) {
  if (code == kKeyBackspace) {
    if (!entry.empty()) entry.pop_back();
  } else if (code == kKeyEscape) {
    entry.clear();
  } else if (code != kKeyEnter && code != '\r' && TypableCharacter(code) && entry.size() < kMaxEntry) {
    entry += static_cast<char>(code);
  }
}

void NameState::OnKeyDown(int keyCode) {
  if (!OnTop() || left) return;
  if (keyCode == kKeyEnter)
    SaveAndClose();
  else if (keyCode == kKeyEscape)
    Close();
}

void NameState::Update() {
  PopupState::Update();
  // A 27th typed character makes the buffer differ from the name; TakeEntry then cuts both back to
  // 26.
  if (entry != name) TakeEntry();
  ShowName();
}

void NameState::TakeEntry() {
  name = CutToName(KeepNameCharacters(entry));
  // The buffer always holds what is shown, so it never grows past the name.
  entry = name;
  Log(kLogGame, kLogInfo, "Name: \"%s\"\n", name.c_str());
}

void NameState::ShowName() const {
  if (!nameText) return;
  // The caret changes every half second: at 0.3 s floor(0.6) = 0 is even and shows it, at 0.7 s
  // floor(1.4) = 1 hides it.
  const bool caretShown = static_cast<int64_t>(std::floor(Time() * 2.0f)) % 2 == 0;
  nameText->m_string.Set((caretShown ? name + "_" : name).c_str());
}

void NameState::OnButton(CEntity* source, const char* command) {
  if (strcmp(command, "ok") == 0)
    SaveAndClose();
  else if (strcmp(command, "cancel") == 0)
    Close();
  else if (strcmp(command, "name") != 0)
    PopupState::OnButton(source, command);
}

void NameState::HandlePad() {
  if (!services.gamepad.connected || left) return;
  if (services.gamepad.releasedA)
    SaveAndClose();
  else if (services.gamepad.releasedB)
    Close();
}

void NameState::Close() {
  left = true;
  PopupState::Close();
}

void NameState::SaveAndClose() {
  if (left) return;
  // A key may have arrived since the last Update, so the buffer is taken over once more before the
  // name is stored.
  if (entry != name) TakeEntry();
  KeyValueStore& store = context.server.UserStore();
  store.Tree()->SetStringAt("me/name", name.c_str());
  store.MarkModified();
  Log(kLogGame, kLogInfo, "Display name stored: \"%s\"\n", name.c_str());
  Close();
}
