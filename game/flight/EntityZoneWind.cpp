/*
 * Adds a constant acceleration to a craft inside the zone, directed and scaled by the zone's world
 * matrix.
 */
#include "game/flight/EntityZoneWind.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneWind, &CEntityZoneWind::Declare)

void CEntityZoneWind::Declare(ClassDescriptor& d) { VG_PROPERTY(d, PropertyFloat, CEntityZoneWind, m_wind, "Wind"); }

void CEntityZoneWind::AffectCraft(CraftBody& body, float) {
  if (!PointInShape(body.GetPosition())) return;
  // At the default 50, a zone pointing up at scale 2 adds (0, 100).
  const Vector2 axis = GetWorldMatrix().TransformVector(Vector2(1.0f, 0.0f));
  body.AddAcceleration(axis.x * m_wind, axis.y * m_wind);
}
