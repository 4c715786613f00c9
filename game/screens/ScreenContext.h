#pragma once

#include <functional>

class Game;
class GameplayState;
class MusicPlayer;
class Platform;
class SceneTemplateSource;
class ServerClient;
class SoundSystem;
struct GamepadState;

// What the smaller screens reach of the game: the state stack, the window, the
// player's stores, the two volumes, the polled pad and the level below the
// pause and end-of-run screens. Every reference outlives the screens.
struct ScreenContext {
  Game& game;
  Platform& platform;
  ServerClient& server;
  MusicPlayer& music;
  SoundSystem& sounds;
  const GamepadState& gamepad;
  SceneTemplateSource* templates;
  // Starts the menus' music again (after the music setting changed).
  std::function<void()> startMenuMusic;
  // Milliseconds since the game started (the pad's activity stamp uses the same clock).
  std::function<int64_t()> nowMs;
};
