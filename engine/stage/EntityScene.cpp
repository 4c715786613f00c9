#include "engine/stage/EntityScene.h"

#include <cstdint>
#include <cstdlib>

#include "core/LogSystem.h"
#include "core/Random.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/MethodDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/AnimEvents.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/RenderList.h"

VG_DEFINE_REFLECTED_CLASS(CEntityScene, &CEntityScene::Declare)

void CEntityScene::Declare(ClassDescriptor& d) {
  using S = CEntityScene;
  VG_PROPERTY(d, PropertyUInt, S, m_renderTarget, "Render Target");
  VG_PROPERTY(d, TPropertyObjectPointer<CPropertyController>, S, m_propertyController, "Property Controller");
  VG_PROPERTY(d, PropertyBool, S, m_frozen, nullptr);
  VG_PROPERTY(d, PropertyText, S, m_name, nullptr);
  MetaMgr::AddMethod(d, MakeMethod(
                            "Play", +[](S& s) { s.Play(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "Play", +[](S& s, float seconds) { s.Play(seconds); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "Pause", +[](S& s) { s.Pause(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "GetNormalizedTime", +[](S& s) { return s.GetNormalizedTime(); }));
  MetaMgr::AddMethod(d, MakeMethod(
                            "SetNormalizedTime", +[](S& s, float t) { s.SetNormalizedTime(t); }));
}

CEntityScene::~CEntityScene() { delete m_propertyController; }

CPropertyController* CEntityScene::ControllerFor(const char* operation) {
  if (!m_propertyController) Log(kLogGame, kLogWarning, "Scene::%s - propertyController not found!\n", operation);
  return m_propertyController;
}

void CEntityScene::Update(float dt) {
  if (m_propertyController) m_propertyController->Update(dt);
  UpdateChildren(dt);
}

void CEntityScene::Start() {
  if (!m_propertyController) return;
  if (!m_propertyController->m_parentScene) m_propertyController->m_parentScene = this;
  if (m_propertyController->m_timeRandomInit) {
    const float start = RandomFloat(0.0f, 1.0f);
    m_propertyController->time = start < 1.0f ? start : 0.0f;
  }
}

void CEntityScene::Render(RenderList& list, const Rect& view, const DrawContext& draw) {
  if (IsHiddenIn(view)) return;
  list.Append(this, draw.slot, GetLayer());
  RenderChildren(list, view, m_renderTarget ? draw.InSlot(static_cast<uint16_t>(m_renderTarget)) : draw);
}

int CEntityScene::HandleEvent(CEntity* sender, CEvent* event) {
  if (event && event->IsA(CEventAnimPlay::StaticClass())) {
    Play();
    return 0;
  }
  if (event && event->IsA(CEventAnimStop::StaticClass())) {
    Pause();
    return 0;
  }
  if (event && event->IsA(CEventAnimSetTarget::StaticClass())) {
    SetAnimTarget(static_cast<CEventAnimSetTarget*>(event)->m_targetId, false);
    return 0;
  }
  return CEntityRenderable::HandleEvent(sender, event);
}

void CEntityScene::Play() {
  if (CPropertyController* controller = ControllerFor("Play")) controller->m_paused = false;
}

void CEntityScene::Play(float seconds) {
  if (CPropertyController* controller = ControllerFor("Play")) {
    controller->m_paused = false;
    controller->time = controller->SecondsToTime(seconds);
  }
}

void CEntityScene::Pause() {
  if (CPropertyController* controller = ControllerFor("Pause")) controller->m_paused = true;
}

void CEntityScene::SetTime(float seconds) {
  if (CPropertyController* controller = ControllerFor("SetTime")) {
    controller->time = controller->SecondsToTime(seconds);
    controller->ApplyTracks();
  }
}

void CEntityScene::SetNormalizedTime(float time) {
  if (CPropertyController* controller = ControllerFor("SetNormalizedTime")) {
    controller->time = time;
    controller->ApplyTracks();
  }
}

float CEntityScene::GetNormalizedTime() {
  CPropertyController* controller = ControllerFor("GetNormalizedTime");
  return controller ? controller->time : 0.0f;
}

void CEntityScene::SetAnimTarget(int marker, bool immediate) {
  if (m_propertyController) m_propertyController->SetTarget(m_propertyController->MarkerTime(marker), immediate);
}

CEntity* CEntityScene::FindByIdPath(const char* path) {
  CEntity* current = this;
  if (!path) return current;
  const char* cursor = path;
  while (*cursor && current) {
    char* end = nullptr;
    const long id = strtol(cursor, &end, 10);
    if (end == cursor || id < 0 || id > 0xffff) return nullptr;  // not a decimal id
    current = id == 0 ? current->m_parent : current->GetEntityById(static_cast<int>(id));
    cursor = end;
    if (*cursor == '.')
      ++cursor;
    else if (*cursor)
      return nullptr;
  }
  return current;
}

bool CEntityScene::PlayScene(const char* path) {
  CEntity* found = FindByIdPath(path);
  const unsigned identity = static_cast<unsigned>(reinterpret_cast<uintptr_t>(this));
  CEntityScene* scene = ObjectCast<CEntityScene>(found);
  if (found && !scene) {
    Log(kLogEditor, kLogWarning, "Entity (\"%s\") from 0x%08x is not a scene\n", path ? path : "", identity);
    return false;
  }
  if (!scene || !scene->m_propertyController) {
    Log(kLogEditor, kLogWarning, "Entity (\"%s\") from 0x%08x is do not have PropertyController\n", path ? path : "",
        identity);
    return false;
  }
  scene->m_propertyController->m_paused = false;
  return true;
}
