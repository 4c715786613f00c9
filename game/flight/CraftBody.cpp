/*
 * Keeps the craft's motion record: a reset clears the per-step fields, then zones and points add
 * acceleration and walls report distances until the next step resets them again.
 */
#include "game/flight/CraftBody.h"

#include <cfloat>

void CraftBody::ResetForRun(Vector2 start) {
  velocity = Vector2();
  acceleration = Vector2();
  nearestWallPoint = Vector2();
  minimumWallDistance = FLT_MAX;
  nearestWallDistance = kNearestWallReset;
  noControlCount = 0;
  wallContacts.Clear();
  position = start;
  previousPosition = start;
}

void CraftBody::ResetForStep() {
  acceleration = Vector2();
  nearestWallPoint = Vector2();
  nearestWallDistance = kNearestWallReset;
  noControlCount = 0;
  wallContacts.Clear();
}

void CraftBody::AddAcceleration(float ax, float ay) {
  acceleration.x += ax;
  acceleration.y += ay;
}

void CraftBody::RecordWallProximity(float distance, Vector2 point) {
  if (distance < minimumWallDistance) minimumWallDistance = distance;
  if (distance < kWallContactRange) wallContacts.Append(point - position);
  // The reset value of 1000 is also the limit: a wall at 1200 leaves nearestWallPoint at (0, 0),
  // one at 300 replaces it. A negative stored distance gives way to the next report, even a larger
  // one.
  if (nearestWallDistance < 0.0f || distance < nearestWallDistance) {
    nearestWallDistance = distance;
    nearestWallPoint = point;
  }
}
