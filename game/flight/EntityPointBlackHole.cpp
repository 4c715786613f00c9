#include "game/flight/EntityPointBlackHole.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"
#include "game/flight/FlightMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointBlackHole, &CEntityPointBlackHole::Declare)

void CEntityPointBlackHole::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityPointBlackHole, m_radius, "Radius");
  VG_PROPERTY(d, PropertyFloat, CEntityPointBlackHole, m_force, "Force");
}

void CEntityPointBlackHole::ApplyToCraft(CraftBody& body) {
  const Vector2 d = GetWorldPosition() - body.GetPosition();
  if (d.LengthSquared() > m_radius * m_radius) return;
  const Vector2 n = NormalizeOrRight(d);
  body.AddAcceleration(n.x * m_force, n.y * m_force);
}
