#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneState.h"
#include "game/screens/ScreenContext.h"

class CEntityCamera;

// The base of the popup screens: its own template is the animated frame
// ("menu_popup_anim" unless a screen brings its own), whose timeline opens the
// popup up to its first marker and closes it up to its second marker (or its
// end). The content template is instanced into the frame's "content" entity
// (the root when the frame has none). A closed popup pops itself without fades
// once its timeline stops at the end. Commands other than "close" go to the
// state below; B on the pad and Escape close it.
class PopupState : public SceneState {
 public:
  static constexpr const char* kFrameTemplate = "menu_popup_anim";

  // contentTemplate null: the frame is the whole screen (pause and end-of-run).
  PopupState(ScreenContext& context, const char* screenName, const char* frameTemplate,
             const char* contentTemplate);
  ~PopupState() override;

  void Update() override;
  void Load() override;
  void Unload() override;
  void Upload() override;
  void Unupload() override;
  void OnEnter() override;
  void OnLeave() override;
  void OnResume() override;
  void OnCoverStarted() override;
  int OnEvent(CEntity* source, CEvent* event) override;
  void OnKeyDown(int keyCode) override;
  bool IsOpaque() override { return false; }
  bool UpdateWhenCovered() override { return false; }
  CEntity* GetCamera() override;

  // Plays the closing part of the frame; the screen pops itself when it ends.
  virtual void Close();
  // A command of the screen's buttons ("close" never arrives here).
  virtual void OnButton(CEntity* source, const char* command);
  // The pad, every frame while the popup is on top and no transition runs.
  virtual void HandlePad();

  const std::string& ScreenName() const { return screenName; }
  bool Closing() const { return closing; }
  // The instanced content (or the frame when the screen has no content template).
  CEntity* Content() const { return content ? content : instance; }

 protected:
  // The entity at path below the content, or null.
  CEntity* Find(const char* path) const;
  // Appends a further template the screen loads with its content.
  void AddTemplate(const char* name) { templateNames.push_back(name); }
  bool OnTopAndIdle() const;

  ScreenContext& context;

 private:
  void DestroyContent();

  std::string screenName;
  std::vector<std::string> templateNames;  // the content template first
  CEntityCamera* camera = nullptr;
  CEntity* content = nullptr;
  bool closing = false;
};
