#include "app/SceneState.h"

#include "app/SceneTemplateSource.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityCamera.h"

SceneState::SceneState(const char* templateName, SceneTemplateSource* templates)
    : templateName(templateName ? templateName : ""), templates(templates) {}

SceneState::~SceneState() { DestroyInstance(); }

void SceneState::Load() {
  if (templates) templates->Load(templateName.c_str());
}

void SceneState::Unload() {
  if (templates) templates->Unload(templateName.c_str());
}

void SceneState::Upload() {
  if (templates) templates->Upload(templateName.c_str());
}

void SceneState::Unupload() {
  if (templates) templates->Unupload(templateName.c_str());
}

void SceneState::OnEnter() {
  pointerRouter.Reset();
  // Entering twice without leaving would leak the first instance and its counts.
  if (entered) OnLeave();
  if (!templates) return;
  templates->Load(templateName.c_str());
  templates->Upload(templateName.c_str());
  entered = true;
  instance = templates->Instantiate(templateName.c_str());
  if (instance) instance->AttachTo(&root);
}

void SceneState::OnLeave() {
  DestroyInstance();
  if (templates && entered) {
    templates->Unupload(templateName.c_str());
    templates->Unload(templateName.c_str());
  }
  entered = false;
  pointerRouter.Reset();
}

void SceneState::DestroyInstance() {
  if (!instance) return;
  instance->Detach();
  delete instance;
  instance = nullptr;
}

void SceneState::Render(const DrawContext& draw) { Draw(draw.InSlot(1)); }

void SceneState::SetupView(RenderContext* frame, int, int width, int height) {
  SetupCameras(frame, width, height, IsOpaque() ? 1 : 2, 10);
}

CEntity* SceneState::GetCamera() {
  if (!instance) return nullptr;
  if (instance->IsA(CEntityCamera::StaticClass())) return instance;
  return FindFirstByClass(instance, CEntityCamera::StaticClass());
}
