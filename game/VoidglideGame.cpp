#include "game/VoidglideGame.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "app/ConfigSource.h"
#include "app/FrameClock.h"
#include "app/SceneState.h"
#include "app/StateTransition.h"
#include "app/TemplatePreload.h"
#include "core/BaseSystem.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/scene/UiVariables.h"
#include "engine/text/TextLocalizer.h"
#include "game/GameServices.h"
#include "game/IntroState.h"
#include "game/MusicPlaylists.h"
#include "game/menus/MainMenuState.h"
#include "game/menus/MenuServices.h"
#include "game/menus/PadReleaseLatch.h"
#include "game/menus/PopupState.h"
#include "game/menus/ScoresState.h"
#include "game/play/GameplayState.h"
#include "game/replay/ReplayBlob.h"
#include "game/replay/RunRecording.h"
#include "game/screens/EndScreenState.h"
#include "game/screens/InfoState.h"
#include "game/screens/NameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/PauseState.h"
#include "game/screens/SucceededState.h"
#include "online/LocalAchievementsBackend.h"

VoidglideGame::VoidglideGame(Platform& platform, GameServices& services, FileSystem& fileSystem, const Folders& folders)
    : platform(platform),
      services(services),
      fileSystem(fileSystem),
      folders(folders),
      serverClient(fileSystem, folders.keyPath) {
  configSource = &config;
  g_serverClient = &serverClient;
}

VoidglideGame::~VoidglideGame() {
  if (g_achievementsMgr == achievements.get()) g_achievementsMgr = nullptr;
  if (g_serverClient == &serverClient) g_serverClient = nullptr;
  if (g_friendPictures == friendPictures.get()) g_friendPictures = nullptr;
}

void VoidglideGame::Init(const char* commandLine) {
  // 1-2. Configuration, then the command line over it.
  options.width = config.GetConfigInt("width", 0);
  options.height = config.GetConfigInt("height", 0);
  options.fullscreen = config.GetConfigInt("fullscreen", 1) != 0;
  options.vsync = 1;
  ApplyCommandLine(commandLine);
  // Much of the start needs no window: while the window opens, a worker scans
  // the resources, opens the sound device, makes the render system's index
  // patterns and decodes the fade visuals the first frame shows. Resources
  // read their files through the game's file system.
  ResourceRegistry::Instance().SetFileSystem(&fileSystem);
  fadeVisualsPreload = std::make_unique<TemplatePreload>(*services.Templates());
  fadeVisualsPreload->Start({StateTransition::kFadeVisualNames[0], StateTransition::kFadeVisualNames[1]},
                            [this] { services.StartBeforeWindow(); });
  // 3-4. Window, context, display mode, swap interval.
  CreateWindowAndContext();
  fadeVisualsPreload->WaitPrepared();
  // 5. Services, in their order.
  services.Start(platform.HasGraphicsContext());
  SetFrameRenderer(services.FrameDrawer(), &services.Frame());
  // 6. The language tables.
  languageTable.LoadLanguageFiles(fileSystem);
  SetTextLocalizer(&languageTable);  // text entities showing "#" keys look them up here
  // 7-8. The engine's part, then the frame clock's clamp.
  Game::Init(commandLine);
  g_frameClock.minDt = 0.001f;
  g_frameClock.maxDt = 1.0f / 15.0f;
  // 9. The online services' addresses, then the analytics client with the stored user id.
  ConnectOnlineServices();
  // 10-11. The state transition with its fade visuals, decoded by now: only uploaded here.
  fadeVisualsPreload->Wait();
  SetTransition(std::make_unique<StateTransition>(*this, services.FadeVisuals()));
  fadeVisualsPreload.reset();
  activityStamp = 0;
  // 12. The states.
  RegisterStates();
  // 13. Sound and music volumes; the music fades in from silence.
  services.Sounds().SetVolume(static_cast<float>(config.GetConfigInt("sounds", 1)));
  services.Music().SetMusicVolume(static_cast<float>(config.GetConfigInt("music", 1)));
  services.Music().SetFade(0.0f, 0.0f, 0.0f);
  StartMenuMusic();
  // 14-15. The black screen, then the intro or the title page.
  if (automatedRun.level == 0 && automatedRun.input) {
    // A script from the start plays through the menus; it ends the run itself.
    menuScript = std::move(automatedRun.input);
    automatedRun.quitAfterFirstOutcome = false;
  }
  StartFirstState();
  // 16. The achievements layer; on this platform its service is the local one.
  achievements = std::make_unique<AchievementsMgr>(std::make_unique<LocalAchievementsBackend>(fileSystem));
  g_achievementsMgr = achievements.get();
  // The platform id and friends key the friends boards; its name is the default display name.
  if (const char* playerId = achievements->GetPlayerId())
    serverClient.SetSteamId(playerId, achievements->GetPlayerName());
  std::vector<std::string> friendIds;
  achievements->GetFriendIds(friendIds);
  serverClient.SetFriendIds(std::move(friendIds));
  achievements->SetUnlockNotice([this](const char* name) {
    if (gameplay) gameplay->ShowAchievementNotice(name);
  });
  // 17. The window appears with the arrow cursor.
  platform.Show();
  platform.SetCursorById(Platform::kArrowCursor);
  // 18. The moment the session started.
  startTimeMs = MicrosecondsSince1970() / 1000;
}

void VoidglideGame::ConnectOnlineServices() {
  OnlineSettings settings;
  settings.ApplyDataFile(fileSystem);
  settings.Apply(serverClient.UserStore().Tree()->FindPath("config"));
  if (!options.serverUrl.empty() && !settings.ApplyServer(options.serverUrl))
    Log(kLogNet, kLogWarning, "--server: '%s' is no http or https address; the stored addresses stay\n",
        options.serverUrl.c_str());
  settings.WarnAboutPlainHttp();
  serverClient.SetSettings(settings);
  serverClient.SetReplayCheck([](int, const std::vector<uint8_t>& blob) {
    RunRecording recording;
    return DecodeReplay(blob, recording);
  });
  serverClient.SetReplayPlayer([this](int level, const std::vector<uint8_t>& blob, const char* name) {
    if (!gameplay || !gameplay->StartReplay(level, blob, name)) return false;
    StatePush(gameplay, true, true);
    replayStarted = true;
    return true;
  });
  analytics.Configure(settings.collector, settings.trackingId,
                      serverClient.UserStore().Tree()->GetString("config/uid"));
  friendPictures = std::make_unique<FriendPictureCache>(fileSystem, folders.keyPath);
  friendPictures->SetServiceUrl(settings.pictures);
  g_friendPictures = friendPictures.get();
}

void VoidglideGame::RegisterStates() {
  SceneTemplateSource* templates = services.Templates();
  RegisterState("black", new GameState());
  RegisterState("menu", new MainMenuState(MenuSeam()));
  gameplay = new GameplayState(*this, *templates, fileSystem, serverClient, gamepad);
  gameplay->SetOutcomeListener([this](const RunOutcome& outcome) { OnRunOutcome(outcome); });
  gameplay->SetCursorSetter([this](int id) { platform.SetCursorById(id); });
  RegisterState("game", gameplay);
  screenContext.reset(new ScreenContext{
      MenuSeam(), platform, serverClient, services.Music(), services.Sounds(), [this] { StartMenuMusic(); },
      [this](const char* category, const char* action) { analytics.Event(category, action, nullptr); }});
  ScreenContext& screens = *screenContext;
  // The end-of-run and pause screens leave their result for the level.
  RegisterState(GameplayState::kFailedScreen, new EndScreenState(screens, *gameplay, "failed", "menu_failed", false));
  RegisterState(GameplayState::kSucceededScreen, new SucceededState(screens, *gameplay));
  RegisterState(GameplayState::kReplayScreen, new EndScreenState(screens, *gameplay, "replay", "menu_replay", false));
  RegisterState(GameplayState::kPauseScreen, new PauseState(screens, *gameplay));
  RegisterState("scores", new ScoresState(MenuSeam()));
  RegisterState("options", new OptionsState(screens));
  RegisterState("name", new NameState(screens));
  RegisterState("info", new InfoState(screens));
  RegisterState("intro", new IntroState(*this, "intro_game", templates));
  RegisterState("credits", new PopupState(MenuSeam(), "credits", "menu_credits"));
}

MenuServices& VoidglideGame::MenuSeam() {
  if (menuServices) return *menuServices;
  menuServices = std::make_unique<MenuServices>(MenuServices{
      *this, *services.Templates(), serverClient.UserStore(), gamepad, activityStamp,
      // The frame clock: pad repeats keep to the frames of a run with fixed frame times.
      [] { return static_cast<uint64_t>(g_frameClock.time * 1000.0); },
      [this](int keyCode) { return IsKeyHeld(keyCode); },
      [this](int level) {
        gameplay->StartLevel(level);
        PlayGame();
      },
      [this](const CKeyValues* entry) { serverClient.WatchReplay(entry); }, [this] { return serverClient.GetName(); },
      [this] { return serverClient.UserId(); },
      [](const char* name) {
        if (g_achievementsMgr) g_achievementsMgr->UnlockAchievement(name);
      },
      [this](int level, bool friends, bool force) {
        return friends ? serverClient.GetFriendsLeaderboard(level, force)
                       : serverClient.GetGlobalLeaderboard(level, force);
      },
      [this] { return serverClient.BoardPending(); }, [this](const char* screen) { analytics.ScreenView(screen); },
      [this] { analytics.Timing("loading", "start", static_cast<int>(MillisecondsSinceStart())); }});
  return *menuServices;
}

void VoidglideGame::ApplyCommandLine(const char* commandLine) {
  ParseCommandLine(commandLine, options);
  if (options.logs) LogSystem::Instance().EnableFileLog(0xFFFFFFFFu, folders.logPath.c_str());
  if (options.clean) serverClient.ResetProgress();
  for (const std::string& folder : options.extraDataFolders) {
    // An absolute folder as it is; a name is a folder beside the data folder.
    extraDataFolders.push_back((folder[0] == '/' ? folder : folders.dataDir + "../" + folder) + "/");
    if (!std::filesystem::is_directory(extraDataFolders.back()))
      Log(kLogGame, kLogWarning, "--data: no folder '%s'\n", extraDataFolders.back().c_str());
    fileSystem.AddResourcePath(extraDataFolders.back().c_str());
  }
}

void VoidglideGame::CreateWindowAndContext() {
  const std::vector<WindowSize> candidates = BuildCandidateSizes(options.width, options.height);
  platform.CreateGameWindow(candidates.data());
  if (options.fullscreen)
    platform.SetFullscreen(true);
  else
    platform.SetDisplayMode(false);
  platform.SetSwapInterval(options.vsync);
}

void VoidglideGame::StartFirstState() {
  // An automated run starts its level over the menu, where leaving the level goes.
  const bool automated = automatedRun.level != 0;
  GameState* first = FindState(automated ? "menu" : "black");
  PushState(first);
  first->Load();
  first->OnEnter();
  first->OnEntered();
  if (automated) {
    if (!StartAutomatedLevel()) {
      exitCode = kExitRefused;
      quit = true;
    }
  } else if (config.GetConfigInt("intro", 0) != 0) {
    StateSwitch("menu");
  } else {
    StateSwitch("intro");
    config.SetConfigInt("intro", 1);
  }
}

bool VoidglideGame::StartAutomatedLevel() {
  const int level = automatedRun.level;
  char name[32];
  snprintf(name, sizeof(name), "level_%04d", level);
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  if (!templates || !templates->FindTyped(name)) {
    Log(kLogGame, kLogError, "Level %d does not exist: no template '%s'\n", level, name);
    fprintf(stderr, "voidglide: level %d does not exist (no template '%s')\n", level, name);
    return false;
  }
  if (automatedRun.watchBest) return true;  // the board is fetched first (WatchBestStep)
  if (automatedRun.watchReplay) {
    if (!gameplay->StartReplay(level, automatedRun.replayBlob, "REPLAY")) {
      Log(kLogGame, kLogError, "The replay is no valid recording\n");
      fprintf(stderr, "voidglide: the replay is no valid recording\n");
      return false;
    }
  } else {
    gameplay->StartLevel(level);
  }
  if (automatedRun.input) gameplay->SetInputScript(std::move(automatedRun.input));
  StatePush(gameplay, true, true);
  return true;
}

void VoidglideGame::OnRunOutcome(const RunOutcome& outcome) {
  ReportRunOutcome(outcome);
  if (!automatedRun.quitAfterFirstOutcome || outcome.kind == RunOutcome::kRestarted) return;
  exitCode = outcome.kind == RunOutcome::kSucceeded ? kExitSucceeded : kExitFailed;
  if (quitRequestedAt < 0.0) quitRequestedAt = MillisecondsSinceStart() / 1000.0;
}

// The run's events and timings for the analytics collector.
void VoidglideGame::ReportRunOutcome(const RunOutcome& outcome) {
  char level[16];
  snprintf(level, sizeof(level), "%04d", outcome.level);
  if (outcome.replay) {
    analytics.Event("level", level, "replay");
    return;
  }
  static const char* const kActions[] = {"succeeded", "failed", "restarts"};
  analytics.Event("level", level, kActions[outcome.kind]);
  if (outcome.kind != RunOutcome::kSucceeded) return;
  char category[24];
  snprintf(category, sizeof(category), "level_%04d", outcome.level);
  analytics.Timing(category, "time", outcome.timeMs);
  if (serverClient.UserStore().Tree()->GetInt(FormatPath("level/%d/best_time", outcome.level), 0) == outcome.timeMs)
    analytics.Timing(category, "best", outcome.timeMs);
}

void VoidglideGame::QuitWhenSynced() {
  constexpr double kGraceSeconds = 20.0;
  if (quitRequestedAt < 0.0 || quit) return;
  if (!serverClient.SyncPending() || MillisecondsSinceStart() / 1000.0 - quitRequestedAt > kGraceSeconds) quit = true;
}

void VoidglideGame::WatchBestStep() {
  constexpr double kBoardWaitSeconds = 20.0;
  if (!automatedRun.watchBest || quit) return;
  if (watchBestStarted) {
    if (!replayStarted && !serverClient.WatchPending()) {
      fprintf(stderr, "voidglide: the fastest run of level %d could not be watched\n", automatedRun.level);
      exitCode = kExitFailed;
      quit = true;
    }
    return;
  }
  const int level = automatedRun.level;
  // The first look starts a fetch; the board counts once this run fetched it.
  const CKeyValues* board = serverClient.GetGlobalLeaderboard(level, !serverClient.BoardFetchedThisRun());
  const CKeyValues* best = board && serverClient.BoardFetchedThisRun() ? board->FindPath("scores") : nullptr;
  best = best ? best->FirstChild() : nullptr;
  if (best) {
    printf("board: level %d place 1 '%s' %d ms\n", level, best->GetString("name", ""), best->GetInt("time", 0));
    fflush(stdout);
    watchBestStarted = true;
    serverClient.WatchReplay(best);
    return;
  }
  if (MillisecondsSinceStart() / 1000.0 > kBoardWaitSeconds || (board && serverClient.BoardFetchedThisRun())) {
    fprintf(stderr, "voidglide: no run on the global board of level %d\n", level);
    exitCode = kExitFailed;
    quit = true;
  }
}

void VoidglideGame::Shutdown() {
  fadeVisualsPreload.reset();
  services.StopMusicSource();
  Game::Shutdown();
  if (g_achievementsMgr == achievements.get()) g_achievementsMgr = nullptr;
  achievements.reset();
  if (g_friendPictures == friendPictures.get()) g_friendPictures = nullptr;
  friendPictures.reset();  // saves "fb.cache" when it changed
  SetTextLocalizer(nullptr);
  languageTable.Clear();
  services.ShutdownAfterStates();
  ResourceRegistry::Instance().SetFileSystem(nullptr);
  // The file system shuts down after the game object, in the program's shutdown.
}

void VoidglideGame::Update() {
  // Between frames, before the states run: edited data files are reloaded here,
  // except while the background loader's worker reads resources.
  services.SetResourceRescanSuspended(Transition() && Transition()->IsLoading());
  services.RescanResources(g_frameClock.dt);
  PlayMenuScriptFrame();
  Game::Update();
  // The online services' per-frame work: the game-server client saves the
  // stores that changed.
  serverClient.Update(MillisecondsSinceStart() / 1000.0);
  if (achievements) achievements->RunCallbacks();
  analytics.Update();
  if (friendPictures) friendPictures->Update();
  PollGamepads();
  RefuseUnplayableAutomatedLevel();
  WatchBestStep();
  QuitWhenSynced();
}

void VoidglideGame::RefuseUnplayableAutomatedLevel() {
  // An automated run would wait forever for the outcome of a level that cannot start.
  if (!automatedRun.quitAfterFirstOutcome || quit || TopState() != gameplay || TransitionRunning() ||
      gameplay->LevelPlayable())
    return;
  Log(kLogGame, kLogError, "Level %d cannot be played\n", gameplay->LevelNumber());
  fprintf(stderr, "voidglide: level %d cannot be played (see the log)\n", gameplay->LevelNumber());
  exitCode = kExitRefused;
  quit = true;
}

void VoidglideGame::PlayMenuScriptFrame() {
  if (!menuScript) return;
  scriptedPad.releasedA = scriptedPad.releasedB = scriptedPad.releasedX = scriptedPad.releasedY = false;
  for (const InputScriptEvent& event : menuScript->NextFrame()) ApplyMenuScriptEvent(event);
  if (padScripted) gamepad = scriptedPad;
  if (menuScript->Finished() && !quit) {
    Log(kLogGame, kLogInfo, "Input script played to its end after %d frames\n", menuScript->FramesPlayed());
    quit = true;
  }
}

void VoidglideGame::ApplyMenuScriptEvent(const InputScriptEvent& event) {
  if (ApplyScriptedPadEvent(event, scriptedPad)) {
    padScripted = true;
    return;
  }
  const int width = static_cast<int>(viewWidth);
  const int height = static_cast<int>(viewHeight);
  switch (event.kind) {
    case InputScriptEvent::kPointerDown: PointerDown(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kPointerMove: PointerMove(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kPointerUp: PointerUp(0, event.x, event.y, width, height); break;
    case InputScriptEvent::kKeyDown: KeyDown(event.keyCode); break;
    case InputScriptEvent::kKeyUp: KeyUp(event.keyCode); break;
    case InputScriptEvent::kShot: screenshotRequest = event.text; break;
    default: break;
  }
}

namespace {

bool PadInUse(const GamepadState& pad) {
  const bool stick = pad.leftStickX * pad.leftStickX + pad.leftStickY * pad.leftStickY > 0.25f;
  return PadReleaseLatch::AnyHeld(pad) || (pad.connected && stick);
}

}  // namespace

void VoidglideGame::ShowPromptsFor(bool pad) {
  CKeyValues& variables = UiVariables();
  variables.SetIntAt("xbox", pad ? 1 : 0);
  variables.SetIntAt("xbox_a", pad ? gamepadUi.xboxA : 0);
  variables.SetIntAt("xbox_b", pad ? gamepadUi.xboxB : 0);
  variables.SetIntAt("xbox_x", pad ? gamepadUi.xboxX : 0);
  variables.SetIntAt("xbox_y", pad ? gamepadUi.xboxY : 0);
}

void VoidglideGame::KeyDown(int keyCode) {
  ShowPromptsFor(false);
  Game::KeyDown(keyCode);
}

void VoidglideGame::PointerDown(int pointerId, float x, float y, int windowWidth, int windowHeight) {
  ShowPromptsFor(false);
  Game::PointerDown(pointerId, x, y, windowWidth, windowHeight);
}

void VoidglideGame::PollGamepads() {
  if (padScripted) {
    // The scripted pad stands in for the real ones.
    gamepad = scriptedPad;
    gamepadUi.xbox = scriptedPad.connected ? 1 : 0;
    if (PadInUse(gamepad)) ShowPromptsFor(true);
    return;
  }
  gamepadUi.xbox = 0;
  for (int pad = 0; pad < 4; ++pad) {
    if (!PollGamepad(platform, pad, gamepad)) continue;
    if (PadInUse(gamepad)) ShowPromptsFor(true);
    gamepadUi.xbox = 1;
    gamepadUi.xboxA = gamepad.buttonA ? 1 : 0;
    gamepadUi.xboxB = gamepad.buttonB ? 1 : 0;
    gamepadUi.xboxX = gamepad.buttonX ? 1 : 0;
    gamepadUi.xboxY = gamepad.buttonY ? 1 : 0;
    break;
  }
}

bool VoidglideGame::OnSystemEvent(const char* category, const char* name, const char* /*value*/) {
  if (!category || !name || strcmp(category, "System") != 0) return false;
  if (strcmp(name, "Focus") == 0) {
    services.Music().FadeIn(1.0f);
    services.Sounds().MasterFadeIn(1.0f);
    return true;
  }
  if (strcmp(name, "FocusLost") == 0) {
    // A running level pauses itself.
    services.Music().FadeOut(1.0f);
    services.Sounds().MasterFadeOut(1.0f);
    if (GameState* top = TopState()) top->OnPointerCancel(0);
    return true;
  }
  return false;
}

bool VoidglideGame::IsKeyHeld(int keyCode) const { return platform.IsKeyHeld(keyCode); }

void VoidglideGame::PlayGame() {
  if (TransitionRunning()) {
    Log(kLogGame, kLogWarning, "Can't switch state - transition in progress!\n");
    return;
  }
  GameState* gameplay = FindState("game");
  if (!gameplay) {
    Log(kLogGame, kLogWarning, "Can't switch state - no state \"game\"\n");
    return;
  }
  StatePush(gameplay, true, true);
  services.Music().FadeOut(1.0f);
  StartPlaylist(kLevelTracks, kLevelTrackCount);
}

void VoidglideGame::BackToMenu() {
  StatePop(true, true);
  services.Music().FadeOut(1.0f);
  StartMenuMusic();
}

void VoidglideGame::StartMenuMusic() { StartPlaylist(kMenuTracks, kMenuTrackCount); }

// Unless the player turned the music off: the playlist becomes tracks, one of
// them starts and the music fades in over a second.
void VoidglideGame::StartPlaylist(const char* const* tracks, size_t count) {
  if (config.GetConfigInt("music", 1) <= 0) return;
  MusicPlayer& music = services.Music();
  music.ClearPlaylist();
  for (size_t i = 0; i < count; ++i) music.AddTrack(tracks[i]);
  music.PlayRandom();
  music.FadeIn(1.0f);
}
