#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/LanguageTable.h"
#include "engine/platform/Gamepad.h"
#include "game/UserStoreConfig.h"
#include "game/play/AutomatedRun.h"
#include "game/screens/ScreenContext.h"
#include "online/AchievementsMgr.h"
#include "online/Analytics.h"
#include "online/FriendPictureCache.h"
#include "online/ServerClient.h"

class CKeyValues;
class FileSystem;
class GameServices;
class GameplayState;
struct MenuServices;
class Platform;
struct RunOutcome;
class TemplatePreload;

// The game: reads the configuration and the command line, creates the window
// and the services, registers the states and starts the first one.
class VoidglideGame : public Game {
 public:
  // The UI variables the menus read to show pad hints.
  struct GamepadUiVariables {
    int xbox = 0;
    int xboxA = 0;
    int xboxB = 0;
    int xboxX = 0;
    int xboxY = 0;
  };

  struct Folders {
    std::string dataDir;  // ends with '/'
    std::string logPath;  // where "--logs" writes "log.txt"
    std::string keyPath;  // the key file that protects the stored credentials
  };

  // Loads the player's stores (through the game-server client) from the
  // fileSystem's user folders, which must be set.
  VoidglideGame(Platform& platform, GameServices& services, FileSystem& fileSystem, const Folders& folders);
  ~VoidglideGame() override;

  // An automated run (--level, --input, --replay) replaces the first screens; before Init.
  void SetAutomatedRun(AutomatedRun run) { automatedRun = std::move(run); }
  // The player data's saves wait while held (see ServerClient::HoldSaves).
  void HoldSaves(bool hold) { serverClient.HoldSaves(hold); }
  // The program's exit code: 0, or 2 when an automated run was refused, 3 when its run failed.
  int ExitCode() const { return exitCode; }

  void Init(const char* commandLine) override;
  void Shutdown() override;
  void Update() override;
  bool OnSystemEvent(const char* category, const char* name, const char* value) override;
  // The keyboard and the pointer make the screens show their key prompts.
  void KeyDown(int keyCode) override;
  void PointerDown(int pointerId, float x, float y, int windowWidth, int windowHeight) override;

  // Starts a level run from the level selection: pushes "game" with fades.
  void PlayGame();
  // Leaves the run: pops the top state with fades.
  void BackToMenu();
  // The menu music again (the options screen calls it after the music setting changes).
  void StartMenuMusic();

  // The key poll of the menus: down now and the window has the keyboard focus.
  bool IsKeyHeld(int keyCode) const;

  const GameOptions& Options() const { return options; }
  const std::vector<std::string>& ExtraDataFolders() const { return extraDataFolders; }

  ServerClient& Server() { return serverClient; }
  Analytics& Tracker() { return analytics; }
  GameplayState* Gameplay() const { return gameplay; }
  ConfigSource& Config() { return config; }
  const LanguageTable& Language() const { return languageTable; }

  GamepadState gamepad;
  GamepadUiVariables gamepadUi;
  uint64_t activityStamp = 0;
  int64_t startTimeMs = 0;

 private:
  void ApplyCommandLine(const char* commandLine);
  void CreateWindowAndContext();
  void RegisterStates();
  // What the menu screens reach of the game; made on first use.
  MenuServices& MenuSeam();
  void StartFirstState();
  // Starts the automated run's level; false (logged, exit code 2) when it cannot be played.
  bool StartAutomatedLevel();
  void OnRunOutcome(const RunOutcome& outcome);
  void ReportRunOutcome(const RunOutcome& outcome);
  void RefuseUnplayableAutomatedLevel();
  void PollGamepads();
  void ConnectOnlineServices();
  // --watch-best: the board once fetched, then its fastest run.
  void WatchBestStep();
  // An automated run ends once the online client has sent what it can (or after a grace period).
  void QuitWhenSynced();
  // The prompts the screens show ("xbox" and "xbox_a".."xbox_y" of the UI
  // variables) follow the device the player used last.
  void ShowPromptsFor(bool pad);
  // The scripted input of a run from the start (--input without --level), one frame of it.
  void PlayMenuScriptFrame();
  void ApplyMenuScriptEvent(const InputScriptEvent& event);
  void StartPlaylist(const char* const* tracks, size_t count);

  Platform& platform;
  GameServices& services;
  FileSystem& fileSystem;
  Folders folders;
  ServerClient serverClient;
  UserStoreConfig config{serverClient};
  Analytics analytics;
  std::unique_ptr<FriendPictureCache> friendPictures;
  double quitRequestedAt = -1.0;  // seconds since start; below 0 while no quit waits
  bool watchBestStarted = false;
  bool replayStarted = false;
  std::unique_ptr<AchievementsMgr> achievements;
  std::unique_ptr<ScreenContext> screenContext;         // what the smaller screens reach
  std::unique_ptr<TemplatePreload> fadeVisualsPreload;  // during Init: the first frame's pictures
  GameplayState* gameplay = nullptr;                    // the registered state "game"
  std::unique_ptr<MenuServices> menuServices;
  AutomatedRun automatedRun;
  std::unique_ptr<InputScriptPlayer> menuScript;
  GamepadState scriptedPad;
  bool padScripted = false;
  int exitCode = 0;
  LanguageTable languageTable;
  GameOptions options;
  std::vector<std::string> extraDataFolders;
};
