/*
 * On firing, sends the trigger's command first, then animates its child.
 */
#include "game/flight/EntityZoneTarget.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneTarget, nullptr)

void CEntityZoneTarget::OnTrigger() {
  CEntityZoneTrigger::OnTrigger();
  SetChildAnimTarget(2);
}
