#pragma once

#include "core/GrowableArray.h"
#include "core/Vector2.h"

// The craft's motion record: a point body in world units (velocity in world
// units per second). The per-step fields are reset at the start of every
// flight step; the minimum wall distance lasts for the whole run.
class CraftBody {
 public:
  static constexpr float kWallContactRange = 64.0f;
  static constexpr float kNearestWallReset = 1000.0f;

  // Run start: at rest at position, no wall seen yet (minimum = largest finite float).
  void ResetForRun(Vector2 position);
  // Step start: acceleration, nearest wall point (0, 0), nearest distance 1000,
  // no-control count 0, wall contacts emptied.
  void ResetForStep();

  void AddAcceleration(float ax, float ay);
  // Called by every wall zone with its distance and the closest outline point (world).
  void RecordWallProximity(float distance, Vector2 point);

  Vector2 GetPosition() const { return position; }
  Vector2 GetVelocity() const { return velocity; }
  // Twirls and drag zones replace the velocity; replays set the whole motion.
  void SetVelocity(Vector2 v) { velocity = v; }

  Vector2 nearestWallPoint;
  float nearestWallDistance = kNearestWallReset;
  float minimumWallDistance = 0.0f;
  // Wall point minus craft position for every wall closer than kWallContactRange this step.
  GrowableArray<Vector2> wallContacts;
  Vector2 acceleration;
  Vector2 position;
  Vector2 velocity;
  Vector2 previousPosition;
  // Enabled no-control zones holding the craft this step.
  int noControlCount = 0;
};
