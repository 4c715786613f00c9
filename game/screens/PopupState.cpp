/*
 * Runs a popup from opening to removal. OnEnter loads the content, hangs it into the frame and
 * starts the opening animation. Close only sets the closing flag and starts the closing animation;
 * Update later sees the animation end and pops the state. While closing is set, commands, pad and
 * Escape are ignored. OnLeave undoes what OnEnter built, in reverse of its dependencies, content
 * first and the base class last.
 */
#include "game/screens/PopupState.h"

#include <cstring>

#include "app/Game.h"
#include "app/SceneTemplateSource.h"
#include "engine/events/EventScript.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"

namespace {

constexpr int kOpenMarker = 1;
constexpr int kCloseMarker = 2;

}  // namespace

PopupState::PopupState(ScreenContext& context, const char* screenName, const char* frameTemplate,
                       const char* contentTemplate)
    : SceneState(frameTemplate ? frameTemplate : kFrameTemplate, context.templates),
      context(context),
      screenName(screenName) {
  // Without a content template the list stays empty at first, OnEnter makes no content and
  // Content() returns the frame.
  if (contentTemplate) templateNames.push_back(contentTemplate);
}

PopupState::~PopupState() { DestroyContent(); }

void PopupState::Load() {
  SceneState::Load();
  if (templates)
    for (const std::string& name : templateNames) templates->Load(name.c_str());
}

void PopupState::Unload() {
  // Release runs the other way round from loading: the further templates first, then the frame's
  // through the base class.
  if (templates)
    for (const std::string& name : templateNames) templates->Unload(name.c_str());
  SceneState::Unload();
}

void PopupState::Upload() {
  SceneState::Upload();
  if (templates)
    for (const std::string& name : templateNames) templates->Upload(name.c_str());
}

void PopupState::Unupload() {
  if (templates)
    for (const std::string& name : templateNames) templates->Unupload(name.c_str());
  SceneState::Unupload();
}

void PopupState::OnEnter() {
  SceneState::OnEnter();
  closing = false;
  if (templates)
    for (const std::string& name : templateNames) {
      // These calls come on top of those in Load and Upload and are paired with the Unupload and
      // Unload in OnLeave; change both places together.
      templates->Load(name.c_str());
      templates->Upload(name.c_str());
    }
  camera = new CEntityCamera();
  camera->AttachTo(&root);
  if (templates && !templateNames.empty()) {
    content = templates->Instantiate(templateNames.front().c_str());
    CEntity* holder = instance ? FindByPath(instance, "content") : nullptr;
    // Falls back step by step: the frame's "content" entity, then the frame itself, then the root.
    if (content) content->AttachTo(holder ? holder : (instance ? instance : &root));
  }
  if (CEntityScene* frame = ObjectCast<CEntityScene>(instance)) frame->SetAnimTarget(kOpenMarker, false);
}

void PopupState::OnLeave() {
  DestroyContent();
  if (camera) {
    camera->Detach();
    delete camera;
    camera = nullptr;
  }
  // The entered test keeps the releases paired with OnEnter's loads when the state is left without
  // having been entered. It must be read before the base class's OnLeave runs.
  if (templates && entered)
    for (const std::string& name : templateNames) {
      templates->Unupload(name.c_str());
      templates->Unload(name.c_str());
    }
  SceneState::OnLeave();
  closing = false;
}

void PopupState::DestroyContent() {
  if (!content) return;
  content->Detach();
  delete content;
  // Cleared so that a second call, from the destructor after OnLeave, does nothing.
  content = nullptr;
}

void PopupState::OnResume() { pointerRouter.Reset(); }

void PopupState::OnCoverStarted() { pointerRouter.Reset(); }

CEntity* PopupState::GetCamera() { return camera; }

void PopupState::Update() {
  GameState::Update();
  if (closing) {
    CEntityScene* frame = ObjectCast<CEntityScene>(instance);
    // A missing frame or one without a property controller counts as ended, otherwise such a popup
    // would never pop.
    const bool ended = !frame || !frame->m_propertyController || frame->GetNormalizedTime() >= 1.0f;
    if (ended && OnTopAndIdle()) {
      // Reset before the pop, so the next Update does not ask for a second one. If another state
      // is on top or a transition runs, the flag stays set and the pop is tried again each Update.
      closing = false;
      context.game.StatePop(false, false);
    }
    return;
  }
  if (OnTopAndIdle()) HandlePad();
}

bool PopupState::OnTopAndIdle() const {
  return context.game.TopState() == this && !context.game.TransitionRunning();
}

int PopupState::OnEvent(CEntity* source, CEvent* event) {
  const auto* script = ObjectCast<CEventScript>(event);
  const char* command = script ? script->m_script.Get() : nullptr;
  // Events that are no script event, and any command during closing, are dropped.
  if (!command || closing) return 0;
  if (strcmp(command, "close") == 0) Close();
  else OnButton(source, command);
  return 0;
}

void PopupState::OnButton(CEntity* source, const char* command) {
  GameState* below = context.game.StateBelow(this);
  if (!below) return;
  // The forwarded event lives on the stack, so it exists only for the duration of the call below.
  // A popup with no state beneath it drops the command.
  CEventScript forwarded;
  forwarded.m_script.Set(command);
  below->OnEvent(source, &forwarded);
}

void PopupState::OnKeyDown(int keyCode) {
  if (keyCode == kKeyEscape && OnTopAndIdle() && !closing) Close();
}

void PopupState::HandlePad() {
  if (context.gamepad.connected && context.gamepad.releasedB) Close();
}

void PopupState::Close() {
  // A repeated call must not set the animation target again.
  if (closing) return;
  closing = true;
  CEntityScene* frame = ObjectCast<CEntityScene>(instance);
  if (frame) frame->SetAnimTarget(kCloseMarker, false);
}

CEntity* PopupState::Find(const char* path) const {
  CEntity* start = Content();
  return start ? FindByPath(start, path) : nullptr;
}
