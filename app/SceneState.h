#pragma once

#include <string>

#include "app/GameState.h"

class SceneTemplateSource;

// A state that shows one template (for example "menu_pause" or "intro_game"):
// it holds the template resource and, while entered, an instance of it below
// its root. The menu screens derive from it.
class SceneState : public GameState {
 public:
  // templates may be null (nothing is shown then).
  SceneState(const char* templateName, SceneTemplateSource* templates);
  ~SceneState() override;

  void Load() override;
  void Unload() override;
  void Upload() override;
  void Unupload() override;
  // Loads, uploads and instances the template and attaches the instance to the root.
  void OnEnter() override;
  // Destroys the instance, then unuploads and unloads the template.
  void OnLeave() override;
  void Render(const DrawContext& draw) override;
  // An opaque screen (the lowest one drawn) is seen through its camera in slots
  // 1..10; a translucent one above it (popups, pause and end screens) uses its
  // own camera in slots 2..10. Slot 11 is the transition's.
  void SetupView(RenderContext* frame, int flags, int width, int height) override;
  // The first camera of the shown template, or null (a default camera is used).
  CEntity* GetCamera() override;

  const char* TemplateName() const { return templateName.c_str(); }
  // The entered instance, or null.
  CEntity* Instance() const { return instance; }

 protected:
  void DestroyInstance();

  std::string templateName;
  SceneTemplateSource* templates;
  CEntity* instance = nullptr;
  bool entered = false;  // the template was loaded and uploaded by OnEnter
};
