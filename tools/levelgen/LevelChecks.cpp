#include "tools/levelgen/LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The craft dies closer than this to a wall; a spawn needs a margin beyond it.
constexpr double kSpawnClearance = 24;

double SegmentDistance(LevelPoint p, LevelPoint a, LevelPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double Cross(LevelPoint o, LevelPoint a, LevelPoint b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool SegmentsCross(LevelPoint a, LevelPoint b, LevelPoint c, LevelPoint d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

std::string At(const LevelSource& level, int line, const std::string& what) {
  return level.path + ":" + std::to_string(line) + ": " + what;
}

void CheckOutline(const LevelSource& level, const LevelZone& zone, std::vector<std::string>& findings) {
  const std::vector<LevelPoint>& v = zone.outline.vertices;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i)
    if (std::hypot(v[i].x - v[(i + 1) % n].x, v[i].y - v[(i + 1) % n].y) < 0.001)
      findings.push_back(At(level, zone.line, "the outline repeats vertex " + std::to_string(i + 1)));
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
      if (SegmentsCross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) {
        findings.push_back(At(level, zone.line, "the outline crosses itself"));
        return;
      }
    }
}

// The group named by a "setAnimTarget(NAME,N)" command, or "" for any other.
std::string AddressedGroup(const std::string& command) {
  const std::string prefix = "setAnimTarget(";
  if (command.compare(0, prefix.size(), prefix) != 0) return "";
  const size_t comma = command.find(',');
  return comma == std::string::npos ? "?" : command.substr(prefix.size(), comma - prefix.size());
}

}  // namespace

double OutlineDistance(const LevelPolygon& outline, LevelPoint point) {
  double nearest = INFINITY;
  const size_t n = outline.vertices.size();
  for (size_t i = 0; i < n; ++i)
    nearest = std::min(nearest, SegmentDistance(point, outline.vertices[i], outline.vertices[(i + 1) % n]));
  return nearest;
}

std::vector<std::string> CheckLevel(const LevelSource& level) {
  std::vector<std::string> findings;
  std::vector<const LevelZone*> zones;
  for (const LevelZone& zone : level.zones) zones.push_back(&zone);
  std::set<std::string> groupNames;
  for (const LevelGroup& group : level.groups) {
    if (!groupNames.insert(group.name).second)
      findings.push_back(At(level, group.line, "a second group '" + group.name + "'"));
    for (const LevelZone& zone : group.zones) zones.push_back(&zone);
  }
  bool hasTarget = false;
  for (const LevelZone* zone : zones) {
    CheckOutline(level, *zone, findings);
    hasTarget = hasTarget || zone->kind == LevelZone::Kind::Target;
    if (zone->kind == LevelZone::Kind::Wall && OutlineDistance(zone->outline, level.spawn) < kSpawnClearance)
      findings.push_back(At(level, zone->line, "this wall is closer than 24 units to the spawn"));
    for (const std::string* command : {&zone->enterCommand, &zone->exitCommand, &zone->fireCommand}) {
      const std::string group = AddressedGroup(*command);
      if (!group.empty() && !groupNames.count(group))
        findings.push_back(At(level, zone->line, "'" + *command + "' addresses no group of this level"));
    }
  }
  if (!hasTarget) findings.push_back(level.path + ": the level has no target");
  return findings;
}
