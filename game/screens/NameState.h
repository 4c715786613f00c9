#pragma once

#include <string>

#include "game/menus/PopupState.h"
#include "game/screens/ScreenContext.h"

class CEntityText;

// The display-name entry: typed characters collect in the entry buffer; every
// frame the buffer, kept to the allowed name characters and cut to kMaxName,
// becomes the edited name (shown with a blinking caret). "ok", A or Enter
// stores it as "me/name"; "cancel", B or Escape leave without storing.
class NameState : public PopupState {
 public:
  static constexpr size_t kMaxName = 26;
  static constexpr size_t kMaxEntry = 511;
  static constexpr const char* kDefaultName = "Anonymous";

  explicit NameState(ScreenContext& context);

  void OnEnter() override;
  void Update() override;
  void OnKeyUp(int code) override;
  void OnKeyDown(int keyCode) override;
  void OnButton(CEntity* source, const char* command) override;
  void HandlePad() override;
  void Close() override;

  const std::string& EditedName() const { return name; }
  const std::string& EntryBuffer() const { return entry; }

 private:
  void TakeEntry();
  void ShowName() const;
  void SaveAndClose();

  std::string name;
  std::string entry;
  CEntityText* nameText = nullptr;
  bool left = false;  // stored or cancelled; closing
  ScreenContext& context;
};
