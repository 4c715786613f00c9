#pragma once

#include "engine/scene/EntityPlacable.h"

class CraftBody;
class SpaceGridTarget;

// A gravity point placed in a level. Each flight step calls ApplyToCraft on every
// point below the level's "main"; the space grid calls ApplyToGrid on the
// attractors around it. Both do nothing here.
class CEntityPointBase : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityPointBase)

 public:
  // Dents the space grid around the point.
  virtual void ApplyToGrid(SpaceGridTarget& grid);
  // Adds the point's acceleration to the craft, or bends its velocity.
  virtual void ApplyToCraft(CraftBody& body);

 protected:
  // Whether the craft lies within radius of the point (|d|^2 <= radius^2, d from the
  // craft to the point), with d's direction (normalised with the (1, 0) guard).
  bool CraftWithin(const CraftBody& body, float radius, Vector2& direction) const;
};
