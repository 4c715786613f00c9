#include "engine/platform/Gamepad.h"

#include <gtest/gtest.h>

#include "platform/HeadlessPlatform.h"

TEST(GamepadTest, DeadZonesAndTriggerThreshold) {
  struct Case {
    GamepadReading reading;
    float leftX, leftY, rightX, rightY, leftTrigger, rightTrigger;
  } cases[] = {
      {{5000, -7000, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
      {{7849, 0, 0, 0, 0, 0, 0}, 7849 / 32767.0f, 0, 0, 0, 0, 0},
      {{7848, -7848, 0, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
      {{100, -7849, 0, 0, 0, 0, 0}, 100 / 32767.0f, -7849 / 32767.0f, 0, 0, 0, 0},  // square: the other axis comes
                                                                                    // along
      {{0, 0, 8688, -8688, 0, 0, 0}, 0, 0, 0, 0, 0, 0},
      {{0, 0, 8000, 8689, 0, 0, 0}, 0, 0, 8000 / 32767.0f, 8689 / 32767.0f, 0, 0},
      {{-32768, 32767, 0, 0, 29, 30, 0}, -32768 / 32767.0f, 1.0f, 0, 0, 0, 30 / 255.0f},
      {{0, 0, 0, 0, 255, 0, 0}, 0, 0, 0, 0, 1.0f, 0},
  };
  for (const Case& c : cases) {
    GamepadState state;
    ApplyGamepadReading(c.reading, state);
    SCOPED_TRACE(testing::Message() << c.reading.leftStickX << "," << c.reading.leftStickY);
    EXPECT_TRUE(state.connected);
    EXPECT_FLOAT_EQ(state.leftStickX, c.leftX);
    EXPECT_FLOAT_EQ(state.leftStickY, c.leftY);
    EXPECT_FLOAT_EQ(state.rightStickX, c.rightX);
    EXPECT_FLOAT_EQ(state.rightStickY, c.rightY);
    EXPECT_FLOAT_EQ(state.leftTrigger, c.leftTrigger);
    EXPECT_FLOAT_EQ(state.rightTrigger, c.rightTrigger);
  }
  GamepadState state;
  ApplyGamepadReading({-32768, 0, 0, 0, 0, 0, 0}, state);
  EXPECT_LT(state.leftStickX, -1.0f);
}

TEST(GamepadTest, ButtonBitsAndReleaseEdges) {
  GamepadState state;
  ApplyGamepadReading({0, 0, 0, 0, 0, 0, 0xF33F}, state);
  EXPECT_TRUE(state.padUp && state.padDown && state.padLeft && state.padRight && state.start && state.back);
  EXPECT_TRUE(state.leftShoulder && state.rightShoulder);
  EXPECT_TRUE(state.buttonA && state.buttonB && state.buttonX && state.buttonY);
  ApplyGamepadReading({0, 0, 0, 0, 0, 0, kPadXBit}, state);
  EXPECT_FALSE(state.padUp || state.start || state.leftShoulder || state.buttonA || state.buttonY);
  EXPECT_TRUE(state.releasedA && state.releasedB && state.releasedY);
  EXPECT_FALSE(state.releasedX);

  // Holding A for frames, letting go, then one more frame.
  GamepadState held;
  for (int frame = 0; frame < 3; ++frame) {
    ApplyGamepadReading({0, 0, 0, 0, 0, 0, kPadABit}, held);
    EXPECT_TRUE(held.buttonA);
    EXPECT_FALSE(held.releasedA);
  }
  ApplyGamepadReading({}, held);
  EXPECT_FALSE(held.buttonA);
  EXPECT_TRUE(held.releasedA);
  ApplyGamepadReading({}, held);
  EXPECT_FALSE(held.releasedA);
}

TEST(GamepadTest, UnansweredPollKeepsTheLastValues) {
  HeadlessPlatform platform;
  GamepadState state;
  platform.ConnectPad(2, {20000, 0, 0, 0, 0, 0, kPadABit});
  EXPECT_FALSE(PollGamepad(platform, 0, state));
  EXPECT_TRUE(PollGamepad(platform, 2, state));
  platform.DisconnectPad(2);
  EXPECT_FALSE(PollGamepad(platform, 2, state));
  EXPECT_FALSE(state.connected);
  EXPECT_FLOAT_EQ(state.leftStickX, 20000 / 32767.0f);
  EXPECT_TRUE(state.buttonA);
  EXPECT_FALSE(PollGamepad(platform, 7, state));
}
