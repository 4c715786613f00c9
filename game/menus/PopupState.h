#pragma once

#include <string>
#include <vector>

#include "game/menus/PadReleaseLatch.h"
#include "game/menus/SwipeSceneState.h"

class CEntityCamera;
struct MenuServices;

// The base of the menu's popup screens: the shared animated frame
// "menu_popup_anim" (markers: 0 folded, 1 open, 2 or the end closed) with the
// screen's own content under its "*/anchor", drawn over the screen below it.
// "close", the pad's B and the Escape key fold it away; it leaves once the
// frame has run to its end. A screen without a content template (pause, end
// of a run) brings its own frame with the same markers.
class PopupState : public SwipeSceneState {
 public:
  static constexpr int kPopupSlot = 2;
  static constexpr const char* kFrameTemplate = "menu_popup_anim";

  // contentTemplate null: frameTemplate is the whole screen.
  PopupState(MenuServices& services, const char* screenName, const char* contentTemplate,
             const char* frameTemplate = kFrameTemplate);
  ~PopupState() override;

  void Load() override;
  void Unload() override;
  void Upload() override;
  void Unupload() override;
  void OnEnter() override;
  void OnLeave() override;
  void OnResume() override;
  void OnCoverStarted() override;
  void Update() override;
  int OnEvent(CEntity* source, CEvent* event) override;
  void OnKeyDown(int keyCode) override;
  CEntity* GetCamera() override;
  // Drawn through the popup's own camera (slot 2), over the screen below.
  void Render(const DrawContext& draw) override;
  bool IsOpaque() override { return false; }
  bool UpdateWhenCovered() override { return false; }

  virtual void Close();
  // A command of the content other than "close"; the base logs it.
  virtual void OnButton(CEntity* source, const char* command);
  // The pad: B closes.
  virtual void HandlePad();

  const std::string& ScreenName() const { return screenName; }
  // The content instance; for a screen without one, its frame.
  CEntity* Content() const { return content ? content : instance; }

 protected:
  // Whether the pad may act now: connected and 200 ms after the last input.
  bool PadReady();
  void MarkInputHandled();
  bool OnTop() const;
  // Further templates loaded with the screen, after the content template.
  void AddTemplate(const char* name) { templateNames.push_back(name); }

  MenuServices& services;

 private:
  void DestroyCamera();

  std::string screenName;
  std::vector<std::string> templateNames;  // the content template first
  CEntityCamera* camera = nullptr;
  CEntity* content = nullptr;
  PadReleaseLatch padLatch;
};
