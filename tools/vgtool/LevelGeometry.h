#pragma once

#include <string>
#include <vector>

#include "core/Vector2.h"

class CEntity;

// What acts on the craft in an instanced level, in world coordinates, as the
// solver and the level map need it.
struct LevelGeometry {
  struct Zone {
    std::string className;  // "CEntityZoneWall", ...
    std::vector<Vector2> outline;
    bool moving = false;  // below an animated scene: the outline is where it stands now
  };
  struct ForcePoint {
    std::string className;  // "CEntityPointAttractor", ...
    Vector2 position;
    float radius = 0;
    float force = 0;  // attractors: as written (the craft feels a tenth); negative repels
  };
  std::vector<Zone> zones;  // every zone below "main", in tree order
  std::vector<ForcePoint> points;
  Vector2 spawn;
  int targetZone = -1;  // index of the first target zone, -1 without one

  // The box around every zone outline and the spawn.
  void Bounds(Vector2& low, Vector2& high) const;
  // Distance from a point to the nearest wall outline (a large number without
  // walls); moving walls count unless left out.
  float WallDistance(Vector2 point, bool withMovingWalls = true) const;
  bool InTarget(Vector2 point) const { return InZone(targetZone, point); }
  bool InZone(int zone, Vector2 point) const;
};

// Reads the geometry of a level tree (its zones' outlines through their world
// transforms at the tree's current time). False when "main" or "spawn" is missing.
bool ReadLevelGeometry(CEntity* levelRoot, LevelGeometry& geometry);

// Whether a point lies inside a closed outline (even-odd rule).
bool OutlineContains(const std::vector<Vector2>& outline, Vector2 point);
