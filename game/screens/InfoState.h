#pragma once

#include <string>

#include "game/menus/PopupState.h"
#include "game/screens/ScreenContext.h"

// A world's information panel: the title, data, description and credits of
// the panel named by the main menu before the push ("info_name_<panel>" and
// the like in the language table) and its picture, the sprite
// "menu_info_<panel>" when there is one. The main menu names the panel in the
// UI variable "menu/info/panel" (the name of the pressed info button).
class InfoState : public PopupState {
 public:
  explicit InfoState(ScreenContext& context);

  // The panel shown by the next opening unless "menu/info/panel" names one.
  void SetPanel(const char* name) { panel = name ? name : ""; }
  const std::string& Panel() const { return panel; }

  void OnEnter() override;

 private:
  std::string Key(const char* kind) const;
  void ShowPicture() const;
  void SetText(const char* path, const std::string& text) const;

  std::string panel;
  ScreenContext& context;
};
