/*
 * Flattens an instanced level tree into world-space outlines, force points and a spawn, then
 * answers distance and containment questions on that copy. ReadLevelGeometry finds main and its
 * spawn, and Walk descends from main to fill the lists. The queries read those lists, not the
 * tree, so a level that has moved must be read again.
 */
#include "tools/vgtool/LevelGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Geometry.h"
#include "engine/scene/Entity.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/stage/EntityScene.h"
#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityPointBlackHole.h"
#include "game/flight/EntityPointTwirl.h"
#include "game/flight/EntityZoneBase.h"

namespace {

CEntity* NamedChild(CEntity* parent, const char* name) {
  for (CEntity* child = parent ? parent->m_firstChild : nullptr; child; child = child->m_nextSibling)
    if (child->m_name.IsSet() && strcmp(child->m_name.CStr(), name) == 0) return child;
  return nullptr;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 closest = ClosestPointOnSegment(p, a, b);
  return std::hypot(p.x - closest.x, p.y - closest.y);
}

// A disabled attractor adds no point; a point kind outside the three casts is still added, with
// radius and force left at 0.
void AddPoint(const CEntity* entity, LevelGeometry& geometry) {
  LevelGeometry::ForcePoint point;
  point.className = entity->GetClassName();
  point.position = static_cast<const CEntityPlacable*>(entity)->GetWorldMatrix().TransformPoint({0, 0});
  if (const auto* attractor = ObjectCast<CEntityPointAttractor>(entity)) {
    if (!attractor->m_enabled) return;
    point.radius = attractor->m_radius, point.force = attractor->m_force;
  } else if (const auto* hole = ObjectCast<CEntityPointBlackHole>(entity)) {
    point.radius = hole->m_radius, point.force = hole->m_force;
  } else if (const auto* twirl = ObjectCast<CEntityPointTwirl>(entity)) {
    point.radius = twirl->m_radius, point.force = twirl->m_force;
  }
  geometry.points.push_back(point);
}

// The flag passes down the recursion: a scene with a property controller marks what lies below it
// as moving, at any depth.
void Walk(CEntity* entity, LevelGeometry& geometry, bool moving) {
  for (CEntity* child = entity->m_firstChild; child; child = child->m_nextSibling) {
    if (const auto* zone = ObjectCast<CEntityZoneBase>(child)) {
      LevelGeometry::Zone outline;
      outline.className = zone->GetClassName();
      outline.moving = moving;
      const Matrix3 world = zone->GetWorldMatrix();
      for (uint32_t i = 0; i < zone->m_verts.vertices.Count(); ++i)
        outline.outline.push_back(world.TransformPoint(zone->m_verts.vertices[i]));
      // Taken before the push, so the current size is the index this zone is about to get.
      if (geometry.targetZone < 0 && outline.className == "CEntityZoneTarget")
        geometry.targetZone = static_cast<int>(geometry.zones.size());
      geometry.zones.push_back(std::move(outline));
    } else if (ObjectCast<CEntityPointBase>(child)) {
      AddPoint(child, geometry);
    }
    const auto* scene = ObjectCast<CEntityScene>(child);
    Walk(child, geometry, moving || (scene && scene->m_propertyController));
  }
}

}  // namespace

bool ReadLevelGeometry(CEntity* levelRoot, LevelGeometry& geometry) {
  // Cleared first, so a failed read leaves empty lists and targetZone at -1, not an earlier
  // level's data.
  geometry = LevelGeometry();
  CEntity* main = NamedChild(levelRoot, "main");
  const auto* spawn = ObjectCast<CEntityPlacable>(NamedChild(main, "spawn"));
  if (!main || !spawn) return false;
  geometry.spawn = spawn->GetWorldMatrix().TransformPoint({0, 0});
  Walk(main, geometry, false);
  return true;
}

void LevelGeometry::Bounds(Vector2& low, Vector2& high) const {
  // Starting from the spawn gives a level without zones a box of zero size.
  low = high = spawn;
  for (const Zone& zone : zones)
    for (Vector2 v : zone.outline) {
      low.x = std::min(low.x, v.x), low.y = std::min(low.y, v.y);
      high.x = std::max(high.x, v.x), high.y = std::max(high.y, v.y);
    }
}

float LevelGeometry::WallDistance(Vector2 point, bool withMovingWalls) const {
  float nearest = 1e9f;
  for (const Zone& zone : zones) {
    if (zone.className != "CEntityZoneWall" || (zone.moving && !withMovingWalls)) continue;
    const size_t n = zone.outline.size();
    for (size_t i = 0; i < n; ++i)
      nearest = std::min(nearest, SegmentDistance(point, zone.outline[i], zone.outline[(i + 1) % n]));
  }
  return nearest;
}

bool LevelGeometry::InZone(int zone, Vector2 point) const {
  // The range check makes a targetZone of -1 answer false, which InTarget relies on.
  return zone >= 0 && zone < static_cast<int>(zones.size()) && OutlineContains(zones[zone].outline, point);
}

bool OutlineContains(const std::vector<Vector2>& outline, Vector2 point) {
  bool inside = false;
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Vector2 a = outline[i], b = outline[j];
    // With the square (0,0) to (10,10) and the point (5,5), the edge at x = 10 lies to the right
    // and flips inside, the one at x = 0 does not: one crossing, so inside. Differing y tests also
    // keep the divisor from being zero.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}
