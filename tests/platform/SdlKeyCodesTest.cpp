#include "platform/SdlKeyCodes.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include "engine/platform/KeyCodes.h"

TEST(SdlKeyCodesTest, ScancodesMapToTheClassicKeyNumbers) {
  const struct {
    SDL_Scancode scancode;
    int keyCode;
  } cases[] = {
      {SDL_SCANCODE_RETURN, 13},   {SDL_SCANCODE_KP_ENTER, 13},   {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_TAB, 9},
      {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_LEFT, 37},   {SDL_SCANCODE_UP, 38},
      {SDL_SCANCODE_RIGHT, 39},    {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_A, 'A'},     {SDL_SCANCODE_Z, 'Z'},
      {SDL_SCANCODE_0, '0'},       {SDL_SCANCODE_1, '1'},         {SDL_SCANCODE_9, '9'},     {SDL_SCANCODE_KP_0, 96},
      {SDL_SCANCODE_KP_9, 105},    {SDL_SCANCODE_F1, 112},        {SDL_SCANCODE_F12, 123},   {SDL_SCANCODE_RSHIFT, 16},
      {SDL_SCANCODE_UNKNOWN, 0},   {SDL_SCANCODE_APPLICATION, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeFromScancode(c.scancode), c.keyCode) << SDL_GetScancodeName(c.scancode);
  }
  for (int keyCode : {int{kKeyEnter}, int{kKeyEscape}, int{'Q'}, int{'7'}, int{kKeyDown}}) {
    EXPECT_EQ(KeyCodeFromScancode(ScancodeFromKeyCode(keyCode)), keyCode);
  }
  EXPECT_EQ(ScancodeFromKeyCode(255), SDL_SCANCODE_UNKNOWN);
}
