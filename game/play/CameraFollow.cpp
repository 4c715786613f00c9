#include "game/play/CameraFollow.h"

#include <algorithm>

namespace {

constexpr float kZoomStartSpeed = 64.0f;  // world units per second; full zoom at twice this

}  // namespace

void CameraSpring::Step(float dt) {
  velocity.x += -(kStiffness * (position.x - target.x) + kDamping * velocity.x) * dt;
  velocity.y += -(kStiffness * (position.y - target.y) + kDamping * velocity.y) * dt;
  position.x += velocity.x * dt;
  position.y += velocity.y * dt;
}

void CameraFollow::Reset() {
  lookAhead.Reset();
  zoom.Reset();
  scale = kRestScale;
}

void CameraFollow::Step(Vector2 craftPosition, Vector2 craftVelocity, float dt) {
  // 1-3. Look ahead along the velocity, shortened to the limit.
  const float speed = craftVelocity.Length();
  Vector2 ahead = craftVelocity;
  if (speed > kLookAheadLimit) {
    ahead = {craftVelocity.x / speed * kLookAheadLimit, craftVelocity.y / speed * kLookAheadLimit};
  }
  lookAhead.target = ahead;
  lookAhead.Step(dt);
  position = {craftPosition.x + lookAhead.position.x, craftPosition.y + lookAhead.position.y};
  // 4-5. Zoom out with the speed.
  zoom.target = {std::clamp((speed - kZoomStartSpeed) / kZoomStartSpeed, 0.0f, 1.0f), 0.0f};
  zoom.Step(dt);
  scale = zoom.position.x * kZoomRange + kRestScale;
}
