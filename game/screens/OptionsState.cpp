/*
 * Shows the settings as toggles and applies each change at once to the stored configuration, the
 * display and, where one is concerned, the sound or the window. The stored value is the source for
 * the toggles, but for full screen it is the window's real state, kept in a member. Button
 * commands arrive in OnButton, which also cancels a waiting erase on any command but "clear".
 * Update cancels it when its time runs out.
 */
#include "game/screens/OptionsState.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/Game.h"
#include "core/LogSystem.h"
#include "core/TextFunctions.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundSystem.h"
#include "engine/stage/EntityScene.h"
#include "game/menus/MenuEntities.h"
#include "game/menus/MenuServices.h"
#include "online/ServerClient.h"

namespace {

// The options with a toggle, in the order of the screen.
constexpr const char* kToggles[] = {"music", "sounds", "notifications", "grid", "ghosts", "best"};
constexpr size_t kFeedbackUrlCapacity = 16384;

// The cast keeps isalnum defined for negative char values. Do not pass the terminating zero:
// strchr finds it at the end of its list and the test would succeed.
bool PlainAddressCharacter(char c) { return isalnum(static_cast<unsigned char>(c)) || strchr(".@_+-", c) != nullptr; }

// Mail programs read "+" in a mailto link as itself, not as a blank: blanks
// become "%20" (the form encoding writes a real "+" as "%2b").
std::string MailtoEncode(const char* text) {
  std::string encoded;
  // "User ID" comes from UrlEncode as "User+ID" and leaves here as "User%20ID".
  for (char c : UrlEncode(text)) encoded += c == '+' ? std::string("%20") : std::string(1, c);
  return encoded;
}

}  // namespace

OptionsState::OptionsState(ScreenContext& context)
    : PopupState(context.menu, "options", "menu_options"), context(context) {}

CEntity* OptionsState::Toggle(const char* option) const {
  char path[64];
  snprintf(path, sizeof(path), "*/%s/*/onoff", option);
  return Content() ? FindByPath(Content(), path) : nullptr;
}

void OptionsState::ShowToggle(const char* option, bool on, bool immediate) const {
  if (auto* toggle = ObjectCast<CEntityScene>(Toggle(option))) toggle->SetAnimTarget(on ? 1 : 0, immediate);
}

void OptionsState::OnEnter() {
  PopupState::OnEnter();
  // The screen object outlives one opening, so an erase left waiting by the last one is cancelled
  // and its label restored.
  DisarmClear();
  // A missing setting reads as 1, so options start switched on. The toggles jump to their place
  // here; only a later press animates them.
  for (const char* option : kToggles) ShowToggle(option, context.server.GetConfigInt(option, 1) != 0, true);
  fullscreen = context.platform.IsFullscreen();
  ShowToggle("fullscreen", fullscreen, true);
}

void OptionsState::Update() {
  PopupState::Update();
  if (ClearArmed() && Time() >= clearArmedUntil) DisarmClear();
}

void OptionsState::OnButton(CEntity* source, const char* command) {
  // Runs before the command is handled, so two presses on "clear" with another button between them
  // do not erase anything.
  if (strcmp(command, "clear") != 0) DisarmClear();
  if (strcmp(command, "music") == 0 || strcmp(command, "sounds") == 0 || strcmp(command, "grid") == 0 ||
      strcmp(command, "ghosts") == 0 || strcmp(command, "best") == 0)
    ToggleSetting(command);
  else if (strcmp(command, "fullscreen") == 0)
    ToggleFullscreen();
  else if (strcmp(command, "feedback") == 0)
    OpenFeedback();
  else if (strcmp(command, "credits") == 0)
    services.game.StatePush(services.game.FindState("credits"), false, false);
  else if (strcmp(command, "clear") == 0)
    PressClear();
  else
    PopupState::OnButton(source, command);
}

void OptionsState::ToggleSetting(const char* option) {
  const bool wasOn = context.server.GetConfigInt(option, 1) != 0;
  context.server.SetConfigInt(option, wasOn ? 0 : 1);
  ShowToggle(option, !wasOn, false);
  if (strcmp(option, "music") == 0) {
    // The volume follows the new value, hence 0 when the option was on. The menu music callback
    // runs after the volume is set, in both directions.
    context.music.SetMusicVolume(wasOn ? 0.0f : 1.0f);
    if (context.startMenuMusic) context.startMenuMusic();
  } else if (strcmp(option, "sounds") == 0) {
    context.sounds.SetVolume(wasOn ? 0.0f : 1.0f);
  }
}

void OptionsState::ToggleFullscreen() {
  const bool wanted = !fullscreen;
  if (!context.platform.SetFullscreen(wanted))
    Log(kLogGame, kLogWarning, "Options: the switch to %s failed\n", wanted ? "full screen" : "a window");
  // What the window really is now, so a failed switch never shows or stores full screen.
  fullscreen = context.platform.IsFullscreen();
  context.server.SetConfigInt("fullscreen", fullscreen ? 1 : 0);
  ShowToggle("fullscreen", fullscreen, false);
}

std::string OptionsState::BuildFeedbackUrl(const char* address, const char* userId) {
  if (!address || !*address) return "";
  // Characters such as "?", "&" and "%" are refused because they would add or alter fields of the
  // link; the address itself goes in unencoded.
  for (const char* c = address; *c; ++c)
    if (!PlainAddressCharacter(*c)) return "";
  char body[256];
  // The buffer takes 255 characters and "User ID: " uses 9, so an id is cut after 246.
  snprintf(body, sizeof(body), "User ID: %s", userId ? userId : "");
  std::string url =
      std::string("mailto:") + address + "?subject=" + MailtoEncode(kFeedbackSubject) + "&body=" + MailtoEncode(body);
  // A link of 16384 characters or more gives "", which OpenFeedback treats like a refused address.
  return url.size() < kFeedbackUrlCapacity ? url : "";
}

void OptionsState::OpenFeedback() {
  const char* setting = context.server.GetConfigString(kFeedbackAddressKey);
  const char* address = setting && *setting ? setting : kDefaultFeedbackAddress;
  Log(kLogPlatform, kLogVerbose, "Opening Email: '%s - Subject: %s'...\n", address, kFeedbackSubject);
  const std::string url = BuildFeedbackUrl(address, context.server.GetConfigString("uid"));
  if (url.empty()) {
    Log(kLogPlatform, kLogWarning, "The feedback address '%s' is no plain e-mail address\n", address);
    return;
  }
  context.platform.OpenUrl(url.c_str());
  if (context.analyticsEvent) context.analyticsEvent("link", "feedback");
}

void OptionsState::PressClear() {
  // The first press only arms: at clock 10 it sets the limit to 14, and a second press before
  // Update cancels at 14 goes on to erase.
  if (!ClearArmed()) {
    clearArmedUntil = Time() + kClearConfirmSeconds;
    ShowClearLabel("#options_clear_confirm#");
    return;
  }
  DisarmClear();
  context.server.ResetProgress();
  Log(kLogGame, kLogInfo, "Options: all progress erased\n");
  // The erased options are back at their defaults (on); the window stays as it is.
  for (const char* option : kToggles) ShowToggle(option, true, false);
  // Written after the reset, so that the stored value matches the window again.
  context.server.SetConfigInt("fullscreen", fullscreen ? 1 : 0);
  context.sounds.SetVolume(1.0f);
  context.music.SetMusicVolume(1.0f);
  if (context.startMenuMusic) context.startMenuMusic();
}

void OptionsState::DisarmClear() {
  // Zero is the unarmed mark that ClearArmed tests, so Update stops comparing the clock.
  clearArmedUntil = 0.0f;
  ShowClearLabel("#options_clear#");
}

void OptionsState::ShowClearLabel(const char* key) const { SetMenuText(Content(), "*/clear/*/label", "%s", key); }
