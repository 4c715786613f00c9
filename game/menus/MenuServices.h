#pragma once

#include <cstdint>
#include <functional>

class CKeyValues;
class Game;
class KeyValueStore;
class SceneTemplateSource;
struct GamepadState;

// What the menu screens need of the game: the state stack, the templates, the
// player's store, the boards, the pad, the keys and the ways into a level.
// The game fills it once; tests fill it with their own parts.
struct MenuServices {
  Game& game;
  SceneTemplateSource& templates;
  KeyValueStore& userStore;  // the per-level statistics
  const GamepadState& gamepad;
  uint64_t& activityStamp;  // milliseconds of the last handled pad or key input
  std::function<uint64_t()> nowMs;
  std::function<bool(int keyCode)> isKeyHeld;
  std::function<void(int level)> playLevel;                  // starts the level over the menu
  std::function<void(const CKeyValues* entry)> watchReplay;  // a board row's run
  std::function<const char*()> playerName;                   // "Anonymous" when none
  std::function<const char*()> playerUid;                    // null when the player has none
  std::function<void(const char* name)> unlockAchievement;
  // The cached board of a level (global or friends), or none; asking may start a fetch.
  std::function<CKeyValues*(int level, bool friends, bool force)> board;
  std::function<bool()> boardRequestPending;
  std::function<void(const char* screen)> screenView;  // the analytics collector's screen views; may stay empty
  std::function<void()> menuShown;  // the analytics timing of the start, when the menu first comes in
};
