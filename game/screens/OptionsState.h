#pragma once

#include <string>

#include "game/menus/PopupState.h"
#include "game/screens/ScreenContext.h"

// The options popup: the music, sounds, grid, ghosts and best toggles (stored
// as "config/<name>", 1 when absent), the notifications toggle (shown only),
// full screen, the feedback e-mail, the credits and the erasing of all progress.
// Erasing needs a second tap on "clear" within kClearConfirmSeconds; the button
// shows that it waits for it.
class OptionsState : public PopupState {
 public:
  static constexpr float kClearConfirmSeconds = 4.0f;
  static constexpr const char* kFeedbackAddressKey = "feedback_address";
  static constexpr const char* kDefaultFeedbackAddress = "feedback@voidglide.example";
  static constexpr const char* kFeedbackSubject = "Void Glide Feedback";

  explicit OptionsState(ScreenContext& context);

  void OnEnter() override;
  void Update() override;
  void OnButton(CEntity* source, const char* command) override;

  // The "mailto:" link of the feedback e-mail, or "" when the address holds
  // anything but the characters of a plain address.
  static std::string BuildFeedbackUrl(const char* address, const char* userId);
  bool ClearArmed() const { return clearArmedUntil > 0.0f; }

 private:
  // The toggle of an option: a scene at time 0 for off and at its first marker for on.
  CEntity* Toggle(const char* option) const;
  void ShowToggle(const char* option, bool on, bool immediate) const;
  void ToggleSetting(const char* option);
  void ToggleFullscreen();
  void OpenFeedback();
  void PressClear();
  void DisarmClear();
  void ShowClearLabel(const char* key) const;

  ScreenContext& context;

  bool fullscreen = false;
  float clearArmedUntil = 0.0f;  // the state's clock; 0: not armed
};
