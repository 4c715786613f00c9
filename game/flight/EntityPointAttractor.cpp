/*
 * Gives one placed point two effects, a dent handed to the space grid and a steady pull on the
 * craft. Both are gated by m_enabled and read the same radius and force, so tuning one for flight
 * also changes the grid.
 */
#include "game/flight/EntityPointAttractor.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"
#include "game/flight/SpaceGridTarget.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointAttractor, &CEntityPointAttractor::Declare)

void CEntityPointAttractor::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyBool, CEntityPointAttractor, m_enabled, "Enabled");
  VG_PROPERTY(d, PropertyFloat, CEntityPointAttractor, m_radius, "Radius");
  VG_PROPERTY(d, PropertyFloat, CEntityPointAttractor, m_force, "Force");
  VG_PROPERTY(d, PropertyFloat, CEntityPointAttractor, m_damping, "Damping");
  VG_PROPERTY(d, PropertyInt, CEntityPointAttractor, m_type, "Type");
  VG_PROPERTY(d, PropertyFloat, CEntityPointAttractor, m_exponent, "Exponent");
  VG_PROPERTY(d, PropertyBool, CEntityPointAttractor, m_inverse, "Inverse");
}

void CEntityPointAttractor::ApplyToGrid(SpaceGridTarget& grid) {
  if (!m_enabled) return;
  // Built afresh from the current fields on each call, so nothing has to be kept in step when they
  // change.
  GridDent dent;
  dent.center = GetWorldPosition();
  dent.radius = m_radius;
  dent.force = m_force;
  dent.damping = m_damping;
  dent.type = m_type;
  dent.exponent = m_exponent;
  dent.inverse = m_inverse;
  grid.ApplyDent(dent);
}

void CEntityPointAttractor::ApplyToCraft(CraftBody& body) {
  Vector2 n;
  if (!m_enabled || !CraftWithin(body, m_radius, n)) return;
  // n has unit length: with a force of 50 and the point straight left of the craft, n = (-1, 0)
  // and the pull adds (-5, 0).
  body.AddAcceleration(n.x * m_force / 10.0f, n.y * m_force / 10.0f);
}
