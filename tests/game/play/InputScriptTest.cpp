/*
 * Checks the text format for scripted input, from parsing to playback. ParseInputScript turns
 * lines of frame number, device and action into events, or reports the first bad line.
 * InputScriptPlayer then hands the events out frame by frame, and ApplyScriptedPadEvent carries
 * those for the pad over into a GamepadState. Frame numbers may repeat but not go back.
 */
#include "game/play/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"

TEST(InputScriptTest, EveryEventKindParses) {
  // The text also holds what the parser has to skip: a byte order mark, a whole-line comment, a
  // blank line, leading spaces, a comment after an event and a carriage return.
  const std::string text =
      "\xEF\xBB\xBF# a run to the target\n"
      "0 pointer down 512 384\n"
      "\n"
      "  3 pointer move 600.5 -2   # past the top\r\n"
      "3 pointer up 600 10\n"
      "4 pad connect\n"
      "4 pad stick 1 -1 0.25\n"
      "5 pad stick 2 0 1\n"
      "6 pad disconnect\n"
      "7 key escape down\n"
      "7 key enter up\n"
      "8 key space down\n"
      "9 key r up\n"
      "10 key left down\n"
      "11 pad button rb down\n"
      "12 pad button a up\n"
      "12 shot world1.png\n";
  InputScript script;
  int errorLine = 0;
  std::string error;
  ASSERT_TRUE(ParseInputScript(text, script, errorLine, error)) << errorLine << ": " << error;
  using E = InputScriptEvent;
  // Fields an event does not use keep their defaults, which is why stick is 1 even for pointer and
  // key events.
  const struct {
    int frame;
    E::Kind kind;
    float x, y;
    int stick, keyCode;
  } expected[] = {
      {0, E::kPointerDown, 512, 384, 1, 0}, {3, E::kPointerMove, 600.5f, -2, 1, 0},
      {3, E::kPointerUp, 600, 10, 1, 0},    {4, E::kPadConnect, 0, 0, 1, 0},
      {4, E::kPadStick, -1, 0.25f, 1, 0},   {5, E::kPadStick, 0, 1, 2, 0},
      {6, E::kPadDisconnect, 0, 0, 1, 0},   {7, E::kKeyDown, 0, 0, 1, kKeyEscape},
      {7, E::kKeyUp, 0, 0, 1, kKeyEnter},   {8, E::kKeyDown, 0, 0, 1, kKeySpace},
      {9, E::kKeyUp, 0, 0, 1, 'R'},         {10, E::kKeyDown, 0, 0, 1, kKeyLeft},
      {11, E::kPadButtonDown, 0, 0, 1, 0},  {12, E::kPadButtonUp, 0, 0, 1, 0},
      {12, E::kShot, 0, 0, 1, 0},
  };
  // Has to stop the test on a mismatch, because the loop indexes expected by the number of parsed
  // events.
  ASSERT_EQ(script.events.size(), std::size(expected));
  for (size_t i = 0; i < script.events.size(); ++i) {
    const E& event = script.events[i];
    EXPECT_EQ(event.frame, expected[i].frame) << i;
    EXPECT_EQ(event.kind, expected[i].kind) << i;
    EXPECT_EQ(event.x, expected[i].x) << i;
    EXPECT_EQ(event.y, expected[i].y) << i;
    EXPECT_EQ(event.stick, expected[i].stick) << i;
    EXPECT_EQ(event.keyCode, expected[i].keyCode) << i;
  }
  // The table has no column for buttons and text, so the last three events, 12 to 14, are checked
  // by hand.
  EXPECT_EQ(script.events[12].padButton, kPadRightShoulderBit);
  EXPECT_EQ(script.events[13].padButton, kPadABit);
  EXPECT_EQ(script.events[14].text, "world1.png");
}

TEST(InputScriptTest, AScriptedButtonIsReleasedOnceWhenItGoesUp) {
  GamepadState pad;
  InputScriptEvent event;
  event.kind = InputScriptEvent::kPadConnect;
  ASSERT_TRUE(ApplyScriptedPadEvent(event, pad));
  event.kind = InputScriptEvent::kPadButtonDown;
  event.padButton = kPadBBit;
  ApplyScriptedPadEvent(event, pad);
  EXPECT_TRUE(pad.buttonB);
  // Released marks the moment of letting go, so it must stay false while the button is held.
  EXPECT_FALSE(pad.releasedB);
  event.kind = InputScriptEvent::kPadButtonUp;
  ApplyScriptedPadEvent(event, pad);
  EXPECT_FALSE(pad.buttonB);
  EXPECT_TRUE(pad.releasedB);
  // A button that was not held does not count as released.
  event.padButton = kPadABit;
  ApplyScriptedPadEvent(event, pad);
  EXPECT_FALSE(pad.releasedA);
  event.kind = InputScriptEvent::kKeyDown;
  // A key event is not for the pad: the false result tells the caller to handle it elsewhere.
  EXPECT_FALSE(ApplyScriptedPadEvent(event, pad));
}

TEST(InputScriptTest, AMalformedLineIsReportedWithItsNumber) {
  const struct {
    const char* badLine;
    const char* reason;  // part of the message
  } cases[] = {
      {"pointer down 1 2", "no frame number"},
      {"-1 pointer down 1 2", "no frame number"},
      {"1.5 pointer down 1 2", "no frame number"},
      {"7", "needs a frame number and a device"},
      {"7 mouse down 1 2", "unknown device 'mouse'"},
      {"7 pointer press 1 2", "down, move or up"},
      {"7 pointer down 1", "needs an action and X Y"},
      {"7 pointer down 1 2 3", "needs an action and X Y"},
      {"7 pointer down one 2", "two numbers"},
      {"7 pointer down nan 2", "two numbers"},
      {"7 pointer down 1e9 2", "two numbers"},
      {"7 pad stick 3 0 0", "1 or 2"},
      {"7 pad stick 1 1.5 0", "from -1 to 1"},
      {"7 pad stick 1 0", "stick 1|2 X Y"},
      {"7 pad plug", "connect, disconnect, stick 1|2 X Y or button"},
      {"7 pad button z down", "unknown pad button 'z'"},
      {"7 pad button a pressed", "down or up"},
      {"7 key f1 down", "unknown key 'f1'"},
      {"7 shot", "one file name"},
      {"7 key r pressed", "down or up"},
      {"2 key r down", "comes after frame 5"},
  };
  for (const auto& entry : cases) {
    // The bad line is the third, after a comment that counts as a line and a valid event. That
    // event at frame 5 also makes "2 key r down" wrong, though it would be fine alone.
    const std::string text = "# header\n5 key r down\n" + std::string(entry.badLine) + "\n9 key r up\n";
    InputScript script;
    int errorLine = 0;
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, script, errorLine, error)) << entry.badLine;
    EXPECT_EQ(errorLine, 3) << entry.badLine;
    EXPECT_NE(error.find(entry.reason), std::string::npos) << entry.badLine << " -> " << error;
    EXPECT_TRUE(script.events.empty());
  }
}

TEST(InputScriptTest, ThePlayerHandsOutEachFrameOnce) {
  InputScript script;
  int errorLine = 0;
  std::string error;
  ASSERT_TRUE(ParseInputScript("0 key r down\n0 key r up\n2 pad connect\n", script, errorLine, error));
  InputScriptPlayer player(script);
  EXPECT_EQ(player.NextFrame().size(), 2u);
  // Frame 1 has no events but still uses up a call, otherwise the pad would connect a frame early.
  EXPECT_TRUE(player.NextFrame().empty());
  EXPECT_FALSE(player.Finished());
  const std::vector<InputScriptEvent> third = player.NextFrame();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].kind, InputScriptEvent::kPadConnect);
  EXPECT_TRUE(player.Finished());
  EXPECT_TRUE(player.NextFrame().empty());
  // Calls after the last event go on counting: three frames up to the connect and one empty frame
  // make four.
  EXPECT_EQ(player.FramesPlayed(), 4);
}
