/*
 * Steps the camera follower at 60 frames per second and checks where its look-ahead and zoom
 * settle, then how far one step takes them.
 */
#include "game/play/CameraFollow.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CameraFollowTest, TheCameraSettlesAheadOfTheCraftAndZoomsOutWithSpeed) {
  // At speed 96 the zoom is (96 - 64) / 64 = 0.5, giving scale 0.5 + 0.3 x 0.5 = 0.65. Velocity
  // (300, 400) has speed 500, so the lead is 192 x (0.6, 0.8).
  const struct {
    Vector2 velocity;
    Vector2 settledAhead;
    float settledScale;
  } cases[] = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}, 0.5f},
      {{64.0f, 0.0f}, {64.0f, 0.0f}, 0.5f},  // the zoom starts above 64 units per second
      {{96.0f, 0.0f}, {96.0f, 0.0f}, 0.65f},
      {{0.0f, -128.0f}, {0.0f, -128.0f}, 0.8f},
      {{300.0f, 400.0f}, {115.2f, 153.6f}, 0.8f},  // the lead is held to 192 units along the motion
  };
  for (const auto& entry : cases) {
    CameraFollow follow;
    follow.Reset();
    EXPECT_FLOAT_EQ(follow.Scale(), 0.5f);
    const Vector2 craft{10.0f, -20.0f};
    for (int frame = 0; frame < 600; ++frame) follow.Step(craft, entry.velocity, 1.0f / 60.0f);
    EXPECT_NEAR(follow.Position().x, craft.x + entry.settledAhead.x, 0.01f) << entry.velocity.x;
    EXPECT_NEAR(follow.Position().y, craft.y + entry.settledAhead.y, 0.01f) << entry.velocity.y;
    EXPECT_NEAR(follow.Scale(), entry.settledScale, 0.0001f) << entry.velocity.x;
  }
}

TEST(CameraFollowTest, TheSpringLagsBehindASuddenChange) {
  CameraFollow follow;
  follow.Step({0.0f, 0.0f}, {100.0f, 0.0f}, 1.0f / 60.0f);
  // One step: velocity 50 x 100 / 60, position that / 60.
  EXPECT_NEAR(follow.LookAhead().velocity.x, 5000.0f / 60.0f, 0.001f);
  // The position already uses the velocity gained in this same step: 83.33 / 60 is about 1.389.
  EXPECT_NEAR(follow.Position().x, 5000.0f / 3600.0f, 0.001f);
  EXPECT_FLOAT_EQ(follow.Scale(), 0.5f + 0.3f * follow.Zoom().position.x);
}
