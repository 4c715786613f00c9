/*
 * Judges one stroke at a time: Begin starts it, Add collects points and Finish returns its
 * direction. Add and Finish have no effect without a Begin, and Finish ends the stroke. To count,
 * a stroke must have a length within the limits, stay near the straight line between its ends and
 * point close to an axis.
 */
#include "game/menus/SwipeRecognizer.h"

#include <cmath>

namespace {

float DistanceToSegment(Vector2 point, Vector2 a, Vector2 b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float lengthSquared = dx * dx + dy * dy;
  float t = lengthSquared > 0.0f ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / lengthSquared : 0.0f;
  // Keeps the nearest point between a and b, so running past either end counts as deviation too.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const float nx = a.x + dx * t - point.x;
  const float ny = a.y + dy * t - point.y;
  return std::sqrt(nx * nx + ny * ny);
}

}  // namespace

void SwipeRecognizer::Begin(Vector2 point) {
  points.Clear();
  points.Append(point);
  active = true;
}

void SwipeRecognizer::Add(Vector2 point) {
  if (active) points.Append(point);
}

SwipeRecognizer::Direction SwipeRecognizer::Finish(Vector2 point) {
  if (!active) return kNone;
  points.Append(point);
  const Direction direction = Judge();
  points.Clear();
  active = false;
  return direction;
}

SwipeRecognizer::Direction SwipeRecognizer::Judge() const {
  if (points.Count() < 2) return kNone;
  const Vector2 first = points[0];
  const Vector2 last = points[points.Count() - 1];
  const float dx = last.x - first.x;
  const float dy = last.y - first.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length < kMinLength || length > kMaxLength) return kNone;
  for (uint32_t i = 0; i < points.Count(); ++i)
    if (DistanceToSegment(points[i], first, last) > kMaxDeviation) return kNone;
  const float ux = length < 0.0001f ? 1.0f : dx / length;
  const float uy = length < 0.0001f ? 0.0f : dy / length;
  // Accepts up to 25 degrees off an axis, a cosine of about 0.906. A 45 degree stroke has 0.707 on
  // both axes and gives kNone.
  const float cone = std::cos(25.0f * 3.14159265f / 180.0f);
  if (ux >= cone) return kRight;
  if (-ux >= cone) return kLeft;
  if (uy >= cone) return kUp;
  if (-uy >= cone) return kDown;
  return kNone;
}
