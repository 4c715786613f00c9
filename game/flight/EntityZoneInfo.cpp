/*
 * Turns the craft's crossing of the outline into commands, child animation and a stay timer.
 * AffectCraft drives it all: it compares a fresh position test with the stored inside flag, calls
 * the enter, trigger or exit hook, then places the child. The craft itself is only read.
 */
#include "game/flight/EntityZoneInfo.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneInfo, &CEntityZoneInfo::Declare)

namespace {
const char* const kSceneAttachedLabels[] = {"Never", "Inside", "Always"};
}  // namespace

void CEntityZoneInfo::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityZoneInfo, m_triggerTime, "Trigger Time");
  VG_PROPERTY(d, PropertyText, CEntityZoneInfo, m_enterCommand, "Enter Command");
  VG_PROPERTY(d, PropertyText, CEntityZoneInfo, m_exitCommand, "Exit Command");
  VG_PROPERTY(d, PropertyText, CEntityZoneInfo, m_triggerCommand, "Trigger Command");
  VG_PROPERTY(d, PropertyEnum, CEntityZoneInfo, m_sceneAttached, "Scene Attached")->SetLabels(kSceneAttachedLabels, 3);
}

void CEntityZoneInfo::AffectCraft(CraftBody& body, float dt) {
  const Vector2 x = body.GetPosition();
  const bool craftInside = PointInShape(x);
  if (craftInside) {
    if (!inside) {
      // Set before the hook runs, so the zone already counts as occupied while the enter command
      // is handled.
      inside = 1;
      SetChildAnimTarget(1);
      OnEnter();
    }
    // With a trigger time of 5, a step from 4.98 to 5.01 fires and the next one, starting at 5.01,
    // does not.
    const float before = timeInside;
    timeInside = before + dt;
    // Fires once per stay, on the step that crosses the trigger time.
    if (before < m_triggerTime && m_triggerTime <= before + dt) OnTrigger();
  } else if (inside) {
    inside = 0;
    OnExit();
    SetChildAnimTarget(0);
  }
  if (m_sceneAttached == kAttachedAlways || (m_sceneAttached == kAttachedInside && craftInside))
    AttachChildAt(x.x, x.y);
}

void CEntityZoneInfo::OnEnter() { SendCommand(m_enterCommand); }

void CEntityZoneInfo::OnExit() {
  // An override must keep this reset, or the next stay would carry on from the old time and could
  // miss its trigger.
  timeInside = 0.0f;
  SendCommand(m_exitCommand);
}

void CEntityZoneInfo::OnTrigger() { SendCommand(m_triggerCommand); }
