/*
 * Adds a steady pull to the craft's acceleration while it is in range; there is no enable switch,
 * and the grid is left alone because ApplyToGrid is not overridden.
 */
#include "game/flight/EntityPointBlackHole.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointBlackHole, &CEntityPointBlackHole::Declare)

void CEntityPointBlackHole::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityPointBlackHole, m_radius, "Radius");
  VG_PROPERTY(d, PropertyFloat, CEntityPointBlackHole, m_force, "Force");
}

void CEntityPointBlackHole::ApplyToCraft(CraftBody& body) {
  Vector2 n;
  if (!CraftWithin(body, m_radius, n)) return;
  // Unlike the attractor, the force is not divided by 10.
  body.AddAcceleration(n.x * m_force, n.y * m_force);
}
