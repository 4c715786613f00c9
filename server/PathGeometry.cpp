/*
 * Measures how near a path segment comes to a polygon's edges and whether a point lies inside.
 * Distances build up from point and segment, to two segments, to a whole outline; the inside test
 * works on the points alone. Bounds are taken once, at construction, so later changes to the
 * points do not reach them.
 */
#include "server/PathGeometry.h"

#include <algorithm>
#include <limits>

#include "core/Geometry.h"

namespace {

float Orientation(Vector2 a, Vector2 b, Vector2 c) { return (b - a).Cross(c - a); }

// Strict signs: an end point exactly on the other line gives 0 and counts as no crossing.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  const float abc = Orientation(a, b, c);
  const float abd = Orientation(a, b, d);
  const float cda = Orientation(c, d, a);
  const float cdb = Orientation(c, d, b);
  return ((abc > 0.0f && abd < 0.0f) || (abc < 0.0f && abd > 0.0f)) &&
         ((cda > 0.0f && cdb < 0.0f) || (cda < 0.0f && cdb > 0.0f));
}

float PointSegmentDistance(Vector2 point, Vector2 start, Vector2 end) {
  return (point - ClosestPointOnSegment(point, start, end)).Length();
}

}  // namespace

Outline::Outline(std::vector<Vector2> worldPoints) : points(std::move(worldPoints)) {
  if (points.empty()) return;
  bounds = Rect(points[0], points[0]);
  for (Vector2 point : points) bounds.Include(point);
}

float SegmentDistance(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  if (SegmentsCross(a, b, c, d)) return 0.0f;
  // Touching and colinear overlaps give 0 through the end-point distances.
  return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d), PointSegmentDistance(c, a, b),
                   PointSegmentDistance(d, a, b)});
}

float OutlineDistance(const Outline& outline, Vector2 a, Vector2 b) {
  // Stays infinite for an outline without points.
  float nearest = std::numeric_limits<float>::infinity();
  const size_t count = outline.points.size();
  for (size_t i = 0; i < count; ++i) {
    const Vector2 start = outline.points[i];
    const Vector2 end = outline.points[(i + 1) % count];
    nearest = std::min(nearest, SegmentDistance(a, b, start, end));
  }
  return nearest;
}

bool OutlineContains(const Outline& outline, Vector2 point) {
  bool inside = false;
  const size_t count = outline.points.size();
  // Without points count - 1 wraps around, but the loop body never runs and the result is false.
  for (size_t i = 0, j = count - 1; i < count; j = i++) {
    const Vector2 pi = outline.points[i];
    const Vector2 pj = outline.points[j];
    // The half-open y test counts a corner shared by two edges consistently and skips level edges,
    // so the divisor is never zero.
    if ((pi.y > point.y) != (pj.y > point.y) && point.x < (pj.x - pi.x) * (point.y - pi.y) / (pj.y - pi.y) + pi.x)
      inside = !inside;
  }
  return inside;
}
