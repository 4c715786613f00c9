#pragma once

#include <string>

#include "game/screens/PopupState.h"

// A world's information panel: the title, data, description and credits of
// the panel named by the main menu before the push ("info_name_<panel>" and
// the like in the language table) and its picture, the sprite
// "menu_info_<panel>" when there is one.
class InfoState : public PopupState {
 public:
  explicit InfoState(ScreenContext& context);

  // The panel shown by the next opening (the name of the pressed info button).
  void SetPanel(const char* name) { panel = name ? name : ""; }
  const std::string& Panel() const { return panel; }

  void OnEnter() override;

 private:
  std::string Key(const char* kind) const;
  void ShowPicture() const;
  void SetText(const char* path, const std::string& text) const;

  std::string panel;
};
