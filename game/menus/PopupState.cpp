/*
 * Runs a popup as a framed scene: entering plays the frame from marker 0 to marker 1, Close plays
 * it to marker 2, and the end of that animation pops the state. The content template is
 * instantiated inside the frame, and a camera owned by the popup is made on entry and destroyed on
 * leaving. Button commands arrive as script events, of which only "close" is handled here. Pad
 * input waits for the latch and the shared activity stamp.
 */
#include "game/menus/PopupState.h"

#include <cstring>

#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "core/LogSystem.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/EventScript.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"
#include "game/menus/MainMenuState.h"
#include "game/menus/MenuEntities.h"
#include "game/menus/MenuServices.h"

PopupState::PopupState(MenuServices& services, const char* screenName, const char* contentTemplate,
                       const char* frameTemplate)
    : SwipeSceneState(frameTemplate, &services.templates), services(services), screenName(screenName) {
  if (contentTemplate) templateNames.push_back(contentTemplate);
}

PopupState::~PopupState() { DestroyCamera(); }

void PopupState::Load() {
  SceneState::Load();
  for (const std::string& name : templateNames) services.templates.Load(name.c_str());
}

void PopupState::Unload() {
  for (const std::string& name : templateNames) services.templates.Unload(name.c_str());
  SceneState::Unload();
}

void PopupState::Upload() {
  SceneState::Upload();
  for (const std::string& name : templateNames) services.templates.Upload(name.c_str());
}

void PopupState::Unupload() {
  for (const std::string& name : templateNames) services.templates.Unupload(name.c_str());
  SceneState::Unupload();
}

void PopupState::OnEnter() {
  SceneState::OnEnter();
  DestroyCamera();
  camera = new CEntityCamera();
  camera->AttachTo(&root);
  // Jumps to the start first, so the opening also plays in full when the frame stood elsewhere.
  AnimateScene(instance, 0, false);
  AnimateScene(instance, 1, true);
  padLatch.Arm(services.gamepad);
  if (services.screenView) services.screenView(screenName.c_str());
  if (templateNames.empty()) return;
  const char* contentName = templateNames.front().c_str();
  // An upload of its own for the visit, given back in OnLeave.
  services.templates.Upload(contentName);
  content = services.templates.Instantiate(contentName);
  if (!content) return;
  CEntity* anchor = instance ? FindByPath(instance, "*/anchor") : nullptr;
  // A frame without an anchor still shows its content, straight below root.
  content->AttachTo(anchor ? anchor : &root);
}

void PopupState::OnLeave() {
  // The content hangs in the entity tree, so only the pointer is dropped.
  content = nullptr;
  if (!templateNames.empty()) services.templates.Unupload(templateNames.front().c_str());
  DestroyCamera();
  SceneState::OnLeave();
}

void PopupState::DestroyCamera() {
  if (!camera) return;
  // Detached first so that root keeps no pointer to the deleted camera.
  camera->Detach();
  delete camera;
  camera = nullptr;
}

CEntity* PopupState::GetCamera() { return camera; }

void PopupState::Render(const DrawContext& draw) { Draw(draw.InSlot(kPopupSlot)); }

void PopupState::OnResume() {
  AnimateScene(instance, 1, true);
  padLatch.Arm(services.gamepad);
}

// OnResume plays the frame to marker 1 again when the cover is gone.
void PopupState::OnCoverStarted() { AnimateScene(instance, 0, true); }

void PopupState::Close() {
  auto* frame = instance ? ObjectCast<CEntityScene>(instance) : nullptr;
  // A frame without a timeline (or no frame at all) has no closing to wait for.
  if (!frame || !frame->m_propertyController) {
    // Pops only its own state: while another screen is on top or a transition runs, nothing
    // happens.
    if (OnTop()) services.game.StatePop(false, false);
    return;
  }
  AnimateScene(instance, 2, true);
}

void PopupState::OnButton(CEntity* /*source*/, const char* command) {
  Log(kLogGame, kLogDebug, "Popup '%s': command \"%s\" has no handler\n", screenName.c_str(), command);
}

int PopupState::OnEvent(CEntity* source, CEvent* event) {
  if (const auto* script = ObjectCast<CEventScript>(event)) {
    if (strcmp(script->m_script.Get(), "close") == 0)
      Close();
    else
      OnButton(source, script->m_script.Get());
    return 0;
  }
  if (ObjectCast<CEventAnimEnd>(event) && instance && source == instance) {
    auto* scene = ObjectCast<CEntityScene>(instance);
    // Opening and covering end with this event too; time 1.0 tells the finished closing apart.
    if (scene && scene->m_propertyController && scene->m_propertyController->time == 1.0f && OnTop())
      services.game.StatePop(false, false);
    return 0;
  }
  return SceneState::OnEvent(source, event);
}

void PopupState::OnKeyDown(int keyCode) {
  if (keyCode == kKeyEscape && OnTop()) {
    Close();
    // Stamps the time so that a pad press does not also act on the screen below within 200 ms.
    MarkInputHandled();
  }
}

bool PopupState::OnTop() const { return services.game.TopState() == this && !services.game.TransitionRunning(); }

bool PopupState::PadReady() {
  return services.gamepad.connected && padLatch.Open(services.gamepad) &&
         services.nowMs() >= services.activityStamp + MainMenuState::kPadRepeatMs;
}

void PopupState::MarkInputHandled() { services.activityStamp = services.nowMs(); }

void PopupState::Update() {
  SceneState::Update();
  if (OnTop()) HandlePad();
}

void PopupState::HandlePad() {
  if (!PadReady() || !services.gamepad.releasedB) return;
  Close();
  MarkInputHandled();
}
