/*
 * Supplies the empty effects that point types override and the range test they share.
 */
#include "game/flight/EntityPointBase.h"

#include "core/reflection/ClassDescriptor.h"
#include "game/flight/CraftBody.h"
#include "game/flight/FlightMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointBase, nullptr)

void CEntityPointBase::ApplyToGrid(SpaceGridTarget&) {}

void CEntityPointBase::ApplyToCraft(CraftBody&) {}

bool CEntityPointBase::CraftWithin(const CraftBody& body, float radius, Vector2& direction) const {
  const Vector2 d = GetWorldPosition() - body.GetPosition();
  // Comparing squares avoids a root. The rim counts as inside, and direction is left untouched
  // when the result is false.
  if (d.LengthSquared() > radius * radius) return false;
  direction = NormalizeOrRight(d);
  return true;
}
