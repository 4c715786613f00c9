#pragma once

#include "core/Vector2.h"
#include "game/flight/EntityZoneBase.h"

// Kills the craft within 16 units of its outline, inside or outside: every step
// it reports the distance to the closest outline point to the craft body.
class CEntityZoneWall : public CEntityZoneBase {
  VG_REFLECTED_CLASS(CEntityZoneWall)

 public:
  void AffectCraft(CraftBody& body, float dt) override;

  // The closest point of the closed outline to the world point, with its distance in
  // world units. False for a polygon without vertices.
  bool ClosestOutlinePoint(Vector2 worldPoint, Vector2& closest, float& distance) const;
};
