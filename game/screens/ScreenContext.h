#pragma once

#include <functional>

class MusicPlayer;
class Platform;
class ServerClient;
class SoundSystem;
struct MenuServices;

// What the smaller screens reach of the game besides the menus' services
// (state stack, templates, stores, pad): the window, the game-server client
// that owns the settings, the two volumes and the menus' music. Every
// reference outlives the screens.
struct ScreenContext {
  MenuServices& menu;
  Platform& platform;
  ServerClient& server;
  MusicPlayer& music;
  SoundSystem& sounds;
  // Starts the menus' music again (after the music setting changed).
  std::function<void()> startMenuMusic;
  // An analytics event (category, action); may stay empty.
  std::function<void(const char* category, const char* action)> analyticsEvent;
};
