#include "app/GameState.h"

#include "app/FrameClock.h"
#include "app/Game.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/EventScript.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/RenderList.h"
#include "engine/stage/CameraFitting.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"

GameState::GameState() { root.m_listener = this; }

GameState::~GameState() = default;

void GameState::SetupCameras(RenderContext* frame, int width, int height, int firstSlot, int lastSlot) {
  CEntityCamera* camera = ObjectCast<CEntityCamera>(GetCamera());
  if (!camera) {
    if (!defaultCamera) defaultCamera = std::make_unique<CEntityCamera>();
    camera = defaultCamera.get();
  }
  const WindowFit fit = FitWindow(width, height);
  camera->m_width = fit.viewportWidth;
  camera->m_height = fit.viewportHeight;
  camera->SetTargetZoom(fit.zoom);
  camera->SetZoom(fit.zoom);
  // View coordinates of +-1 reach the edges of the visible area around the camera.
  const Vector2 halfVisible{static_cast<float>(fit.viewportWidth) * fit.zoom / 2.0f,
                            static_cast<float>(fit.viewportHeight) * fit.zoom / 2.0f};
  pointerRouter.SetViewToUi(Matrix3::Scale(halfVisible) * camera->GetWorldMatrix());
  if (!frame) return;
  if (firstSlot < 0) firstSlot = 0;
  if (lastSlot >= static_cast<int>(RenderContext::kSlotCount)) lastSlot = RenderContext::kSlotCount - 1;
  for (int slot = firstSlot; slot <= lastSlot; ++slot) camera->SetupSlot(*frame, static_cast<uint32_t>(slot));
  frame->viewWidth = fit.viewportWidth;
  frame->viewHeight = fit.viewportHeight;
}

void GameState::Update() {
  time += g_frameClock.dt;
  FireDueTimers();
  root.Update(g_frameClock.dt);
  UpdateView();
  DestroyRemovedEntities();
}

// Only the timers that existed when the walk began fire in it: a timer that
// OnTimer adds waits for the next Update even when it is already due, so a
// handler that re-arms itself with delay 0 cannot keep the walk going forever.
void GameState::FireDueTimers() {
  const uint32_t walkSerial = nextTimerSerial;
  uint32_t index = 0;
  while (index < timers.Count() && timers[index].dueTime <= time) {
    if (timers[index].serial >= walkSerial) {
      ++index;
      continue;
    }
    const Timer due = timers[index];
    timers.RemoveAt(index);
    OnTimer(due.id, due.dueTime);
    // The handler may have added timers before this position; restart the scan.
    index = 0;
  }
}

void GameState::AddTimer(int32_t id, float delay) {
  const float dueTime = time + delay;
  uint32_t index = 0;
  while (index < timers.Count() && timers[index].dueTime <= dueTime) ++index;
  timers.Insert(index, Timer{dueTime, id, nextTimerSerial++});
}

void GameState::RemoveEntity(CEntity* entity) {
  if (!entity || entity == &root) return;
  for (CEntity* queued : removals)
    if (queued == entity) return;
  removals.Append(entity);
}

void GameState::RemoveWhenAnimationEnds(CEntity* scene) {
  if (!scene || scene == &root) return;
  for (CEntity* queued : waitingForAnimation)
    if (queued == scene) return;
  waitingForAnimation.Append(scene);
}

void GameState::DestroyRemovedEntities() {
  for (uint32_t i = 0; i < waitingForAnimation.Count();) {
    const CEntityScene* scene = ObjectCast<CEntityScene>(waitingForAnimation[i]);
    const bool ended = !scene || !scene->m_propertyController || scene->m_propertyController->m_paused;
    if (!ended) {
      ++i;
      continue;
    }
    RemoveEntity(waitingForAnimation[i]);
    waitingForAnimation.RemoveAt(i);
  }
  // An entity below another queued entity is destroyed with it: decide for
  // every entry before anything is destroyed.
  GrowableArray<CEntity*> tops;
  for (CEntity* entity : removals) {
    bool belowAnother = false;
    for (const CEntity* a = entity->m_parent; a && !belowAnother; a = a->m_parent)
      belowAnother = removals.IndexOf(const_cast<CEntity*>(a)) >= 0;
    if (!belowAnother) tops.Append(entity);
  }
  removals.Clear();
  for (CEntity* entity : tops) {
    // Scenes still waiting below it go with it.
    for (uint32_t i = waitingForAnimation.Count(); i-- > 0;)
      for (const CEntity* a = waitingForAnimation[i]; a; a = a->m_parent)
        if (a == entity) {
          waitingForAnimation.RemoveAt(i);
          break;
        }
    entity->Detach();
    delete entity;
  }
}

void GameState::Draw(const DrawContext& draw) { DrawTreeInSlot(&root, draw); }

void GameState::Render(const DrawContext& draw) { Draw(draw.InSlot(0)); }

void GameState::OnPointerDown(int, float x, float y) {
  pointerRouter.Rebuild(&root);
  pointerRouter.PointerDown(x, y);
}

void GameState::OnPointerMove(int, float x, float y) {
  pointerRouter.Rebuild(&root);
  pointerRouter.PointerMove(pointerRouter.Pressed(), x, y);
}

void GameState::OnPointerUp(int, float x, float y) {
  pointerRouter.Rebuild(&root);
  pointerRouter.PointerUp(x, y);
}

void GameState::OnPointerCancel(int) {
  pointerRouter.Rebuild(&root);
  pointerRouter.PointerCancel();
}

int GameState::OnEvent(CEntity* source, CEvent* event) {
  if (ObjectCast<CEventScript>(event)) OnCommand(source, event);
  return 0;
}
