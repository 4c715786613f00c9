/*
 * Takes speed off the craft along its direction of travel, in proportion to speed and step length,
 * with the threshold as the floor.
 */
#include "game/flight/EntityZoneDrag.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"
#include "game/flight/FlightMath.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneDrag, &CEntityZoneDrag::Declare)

void CEntityZoneDrag::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityZoneDrag, m_drag, "Drag");
  VG_PROPERTY(d, PropertyFloat, CEntityZoneDrag, m_velocityThreshold, "Velocity Threshold");
}

void CEntityZoneDrag::AffectCraft(CraftBody& body, float dt) {
  if (!PointInShape(body.GetPosition())) return;
  const Vector2 v = body.GetVelocity();
  const float speed = v.Length();
  // The negated form also returns when the speed is NaN.
  if (!(speed > m_velocityThreshold)) return;
  const float aboveThreshold = speed - m_velocityThreshold;
  const float dragged = m_drag * speed * dt;
  // The cap stops a long step from overshooting: at speed 100, drag 50 and dt 0.1 the loss would
  // be 500, so it is cut to 84 and the craft keeps 16.
  const float reduction = dragged < aboveThreshold ? dragged : aboveThreshold;
  const Vector2 direction = speed <= kNormalizeGuard ? Vector2(1.0f, 0.0f) : v / speed;
  body.SetVelocity(Vector2(v.x - reduction * direction.x, v.y - reduction * direction.y));
}
