/*
 * Bends the craft's velocity directly instead of adding acceleration, so the effect is per call
 * and does not scale with the step's length.
 */
#include "game/flight/EntityPointTwirl.h"

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "game/flight/CraftBody.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPointTwirl, &CEntityPointTwirl::Declare)

void CEntityPointTwirl::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CEntityPointTwirl, m_radius, "Radius");
  VG_PROPERTY(d, PropertyFloat, CEntityPointTwirl, m_force, "Force");
  VG_PROPERTY(d, PropertyFloat, CEntityPointTwirl, m_blend, "Blend");
}

void CEntityPointTwirl::ApplyToCraft(CraftBody& body) {
  Vector2 n;
  if (!CraftWithin(body, m_radius, n)) return;
  const Vector2 v = body.GetVelocity();
  const float speed = v.Length();
  const Vector2 tangent(-n.y, n.x);
  const float keep = 1.0f - m_blend;
  // With blend 0.95, v = (100, 0) and n = (1, 0), the tangent is (0, 1) and the result (5, 95), a
  // speed of about 95.
  body.SetVelocity(Vector2(m_blend * speed * tangent.x + keep * v.x, m_blend * speed * tangent.y + keep * v.y));
}
