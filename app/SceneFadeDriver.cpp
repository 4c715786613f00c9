#include "app/SceneFadeDriver.h"

#include "core/LogSystem.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/AnimEvents.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/stage/EntityScene.h"

namespace {

CPropertyController* Timeline(CEntity* visual) {
  CEntityScene* scene = ObjectCast<CEntityScene>(visual);
  return scene ? scene->m_propertyController : nullptr;
}

}  // namespace

CEntity* SceneFadeDriver::CreateVisual(const char* templateName) {
  CEntity* visual = InstantiateByName(templateName);
  if (!visual) {
    Log(kLogGame, kLogWarning, "StateTransition: fade visual '%s' missing\n", templateName);
    return nullptr;
  }
  visual->m_templateName.Set(templateName);
  StartTree(visual);
  return visual;
}

bool SceneFadeDriver::PlayToMarker(CEntity* visual, int marker) {
  if (!Timeline(visual)) return false;
  static_cast<CEntityScene*>(visual)->SetAnimTarget(marker, false);
  return true;
}

bool SceneFadeDriver::IsStoppedEvent(const CEvent* event) const { return ObjectCast<CEventAnimEnd>(event) != nullptr; }

bool SceneFadeDriver::ReadTimes(CEntity* visual, float& normalizedTime, float& firstMarkerTime) {
  CPropertyController* timeline = Timeline(visual);
  if (!timeline) return false;
  normalizedTime = timeline->time;
  firstMarkerTime = timeline->MarkerTime(1);
  return true;
}
