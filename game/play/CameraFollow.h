#pragma once

#include "core/Vector2.h"

// A damped spring pulling a point toward its target, x and y apart.
struct CameraSpring {
  static constexpr float kStiffness = 50.0f;
  static constexpr float kDamping = 20.0f;

  void Reset() { *this = CameraSpring{}; }
  // velocity += -(stiffness (position - target) + damping velocity) dt; position += velocity dt.
  void Step(float dt);

  Vector2 position;
  Vector2 target;
  Vector2 velocity;
};

// How the level camera follows the craft: it leads the craft along its
// velocity (up to 192 units) and zooms out from scale 0.5 at rest to 0.8 at
// 128 units per second and more, both through springs.
class CameraFollow {
 public:
  static constexpr float kLookAheadLimit = 192.0f;
  static constexpr float kRestScale = 0.5f;
  static constexpr float kZoomRange = 0.3f;

  void Reset();
  // One frame: the craft's entity position and velocity (world units, per second).
  void Step(Vector2 craftPosition, Vector2 craftVelocity, float dt);

  // The camera position and its uniform scale after the last step.
  Vector2 Position() const { return position; }
  float Scale() const { return scale; }
  const CameraSpring& LookAhead() const { return lookAhead; }
  const CameraSpring& Zoom() const { return zoom; }

 private:
  CameraSpring lookAhead;
  CameraSpring zoom;
  Vector2 position;
  float scale = kRestScale;
};
