/*
 * Adds one to the craft's count per step while holding it, so overlapping zones add up; any level
 * above 0 is on.
 */
#include "game/flight/EntityZoneNoControl.h"

#include "core/reflection/ClassDescriptor.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneNoControl, nullptr)

void CEntityZoneNoControl::AffectCraft(CraftBody& body, float) {
  if (m_enabled > 0.0f && PointInShape(body.GetPosition())) ++body.noControlCount;
}
