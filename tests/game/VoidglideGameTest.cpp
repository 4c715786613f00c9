#include "game/VoidglideGame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <chrono>
#include <thread>
#include <vector>

#include "app/ConfigSource.h"
#include "app/FrameClock.h"
#include "app/GameWindowListener.h"
#include "app/MainLoop.h"
#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceRegistry.h"
#include "game/GameServices.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Each test has its own user folders (and secret key) under the temporary folder.
class VoidglideGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() / ("vg-game-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "documents");
    fs::create_directories(folder / "cache");
    fileSystem.Init((folder / "documents/").c_str(), (folder / "cache/").c_str(), (folder / "temp/").c_str());
  }
  void Create() {
    game = new VoidglideGame(platform, services, fileSystem,
                             {"/nonexistent/data/", "/nonexistent/log.txt", (folder / "key").string()});
    g_game = game;
    platform.SetListener(&listener);
  }
  void Start(const char* commandLine) {
    if (!game) Create();
    game->Init(commandLine);
  }
  void Stop() {
    if (game) {
      game->Shutdown();
      delete game;
    }
    game = nullptr;
    g_game = nullptr;
  }
  void TearDown() override {
    Stop();
    fileSystem.Shutdown();
    fs::remove_all(folder);
  }
  // The user store as the next start reads it.
  CKeyValues* ReadUserStore() {
    std::vector<uint8_t> bytes;
    if (!fileSystem.ReadFromArchive(FolderDocuments, "voidglide.dat", "voidglide.dat", bytes, 1 << 20)) return nullptr;
    return CKeyValues::ParseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // Runs frames until the running transition ends (its load may be on the worker).
  bool FinishTransition() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game->TransitionRunning()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      game->Update();
      std::this_thread::yield();
    }
    return true;
  }

  fs::path folder;
  FileSystem fileSystem;
  HeadlessPlatform platform;
  GameServices services;
  GameWindowListener listener;
  VoidglideGame* game = nullptr;
};

}  // namespace

TEST_F(VoidglideGameTest, StartsFullScreenByDefault) {
  LogCapture log;
  Start("");
  EXPECT_TRUE(platform.IsFullscreen());
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1920, 1080}));
  EXPECT_TRUE(platform.Shown());
  EXPECT_EQ(platform.SwapInterval(), 1);
  EXPECT_FLOAT_EQ(g_frameClock.minDt, 0.001f);
  EXPECT_TRUE(log.Contains("Switching to 1920 x 1080...\n"));
  EXPECT_TRUE(log.Contains("Game Voidglide: Init...\n"));
  ASSERT_EQ(game->StateCount(), 1u);
  EXPECT_EQ(game->TopState(), game->FindState("black"));
  EXPECT_GT(game->startTimeMs, 0);
}

TEST_F(VoidglideGameTest, CommandLineOverridesTheConfiguration) {
  Create();
  game->Config().SetConfigInt("width", 1280);
  game->Config().SetConfigInt("height", 720);
  game->Config().SetConfigInt("fullscreen", 1);
  LogCapture log;
  Start("--windowed --vsync 0");
  EXPECT_FALSE(platform.IsFullscreen());
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1280, 720}));
  EXPECT_EQ(platform.SwapInterval(), 0);
  EXPECT_TRUE(log.Contains("Switching to desktop resolution...\n"));
  EXPECT_TRUE(log.Contains("... 1280 x 720 found at 0\n"));
}

TEST_F(VoidglideGameTest, DataOptionNamesAFolderBesideTheDataFolder) {
  Start("--windowed --data mods --data");
  ASSERT_EQ(game->ExtraDataFolders().size(), 1u);
  EXPECT_EQ(game->ExtraDataFolders()[0], "/nonexistent/data/../mods/");
}

TEST_F(VoidglideGameTest, FirstStartShowsTheIntroAndRemembersIt) {
  Start("--windowed");
  EXPECT_EQ(GetConfigInt("intro", 0), 1);
  EXPECT_TRUE(FinishTransition());
  EXPECT_EQ(game->TopState(), game->FindState("intro"));
  EXPECT_EQ(game->StateCount(), 1u);

  // The next start reads it back from the store.
  Stop();
  Start("--windowed");
  EXPECT_TRUE(FinishTransition());
  EXPECT_EQ(game->TopState(), game->FindState("menu"));
  EXPECT_EQ(game->Server().UserStore().Tree()->GetInt("stats/count"), 2);
}

TEST_F(VoidglideGameTest, EveryScreenIsRegistered) {
  Start("--windowed");
  for (const char* name : {"black", "menu", "game", "scores", "options", "name", "info", "intro", "credits", "pause",
                           "failed", "succeeded", "replay"})
    EXPECT_NE(game->FindState(name), nullptr) << name;
  EXPECT_EQ(game->stateRegistry.Count(), 13u);
}

TEST_F(VoidglideGameTest, StoredSettingsAreReadTypedAndChangesSavedInTheFrame) {
  // A hand-written store: a width of the wrong type reads as absent.
  const std::string text = "{\"config\": {\"width\": \"800\", \"height\": 600, \"fullscreen\": 0}}";
  ASSERT_TRUE(
      fileSystem.WriteToArchive(FolderDocuments, "voidglide.dat", "voidglide.dat", text.data(), text.size(), true));
  Start("");
  EXPECT_FALSE(platform.IsFullscreen());
  EXPECT_EQ(platform.GetClientSize(), (WindowSize{1680, 1050}));  // no configured size: the search's pick
  EXPECT_EQ(GetConfigString("width"), std::string("800"));
  game->Update();
  CKeyValues* saved = ReadUserStore();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetInt("config/intro"), 1);
  EXPECT_EQ(saved->GetInt("config/height"), 600);
  EXPECT_EQ(saved->GetInt("stats/count"), 1);
  EXPECT_EQ(saved->GetInt("config/checksum_failed"), 1);  // the hand edit had no checksum
  CKeyValues::Destroy(saved);
}

TEST_F(VoidglideGameTest, CleanErasesTheStoresAndTheReplayArchives) {
  Start("--windowed");
  game->Server().AddStat("replay", 3);
  Stop();
  for (const char* archive : {"deaths.dat", "replays.dat", "keep.dat"})
    std::ofstream(folder / "documents" / archive) << "x";
  Start("--windowed --clean");
  EXPECT_FALSE(fs::exists(folder / "documents" / "deaths.dat"));
  EXPECT_FALSE(fs::exists(folder / "documents" / "replays.dat"));
  EXPECT_TRUE(fs::exists(folder / "documents" / "keep.dat"));
  CKeyValues* saved = ReadUserStore();
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->FindPath("stats/replay"), nullptr);
  EXPECT_EQ(saved->FindPath("stats/count"), nullptr);
  CKeyValues::Destroy(saved);
  // Emptied, so the intro shows again.
  EXPECT_EQ(GetConfigInt("intro", 0), 1);
}

TEST_F(VoidglideGameTest, LanguageFilesLoadAtStartAndClearAtShutdown) {
  fs::create_directories(folder / "data" / "lang");
  std::ofstream(folder / "data" / "lang" / "01.en.json") << "{\"#menu_play#\": \"Play\"}";
  std::ofstream(folder / "data" / "lang" / "03.en.json") << "{\"#menu_play#\": \"Later\", \"#menu_exit#\": \"Exit\"}";
  fileSystem.AddResourcePath((folder / "data").c_str());
  Start("--windowed");
  EXPECT_STREQ(game->Language().Localize("#menu_play#"), "Play");
  EXPECT_STREQ(game->Language().Localize("#menu_exit#"), "Exit");
  game->Shutdown();
  EXPECT_EQ(game->Language().Count(), 0u);
  delete game;
  game = nullptr;
  g_game = nullptr;
}

TEST_F(VoidglideGameTest, LowestConnectedPadWins) {
  Start("--windowed");
  platform.ConnectPad(1, {0, 0, 0, 0, 0, 0, kPadABit | kPadYBit});
  platform.ConnectPad(2, {0, 0, 0, 0, 0, 0, kPadBBit});
  game->Update();
  EXPECT_EQ(game->gamepadUi.xbox, 1);
  EXPECT_EQ(game->gamepadUi.xboxA, 1);
  EXPECT_EQ(game->gamepadUi.xboxB, 0);
  EXPECT_EQ(game->gamepadUi.xboxY, 1);
  EXPECT_TRUE(game->gamepad.connected);

  platform.DisconnectPad(1);
  platform.DisconnectPad(2);
  game->Update();
  EXPECT_EQ(game->gamepadUi.xbox, 0);
  EXPECT_FALSE(game->gamepad.connected);
  EXPECT_TRUE(game->gamepad.buttonA);  // the last answer stays in the record
}

TEST_F(VoidglideGameTest, LoopRunsCountedFramesAndCloseQuits) {
  Start("--windowed");
  const uint32_t before = g_frameCounter;
  MainLoopSettings settings;
  settings.maxFrames = 5;
  settings.fixedDt = 0.5f;
  const float timeBefore = g_frameClock.time;
  std::vector<int> swapsAtHook;
  settings.afterFirstPresent = [&] { swapsAtHook.push_back(platform.SwapCount()); };
  EXPECT_EQ(RunMainLoop(platform, settings), 5u);
  EXPECT_EQ(swapsAtHook, std::vector<int>{1});  // once, right after the first frame is presented
  settings.afterFirstPresent = nullptr;
  EXPECT_EQ(g_frameCounter - before, 5u);
  EXPECT_EQ(platform.SwapCount(), 5);
  EXPECT_EQ(platform.ClearCount(), 5);
  EXPECT_FLOAT_EQ(g_frameClock.time - timeBefore, 5.0f / 15.0f);
  EXPECT_FLOAT_EQ(game->viewWidth, 1680.0f);

  LogCapture log;
  platform.QueueEvent({HeadlessPlatform::Event::kSystem, 0, 0, 0, "Minimize"});
  platform.QueueEvent({HeadlessPlatform::Event::kClose, 0, 0, 0, ""});
  settings.maxFrames = 0;
  EXPECT_EQ(RunMainLoop(platform, settings), 1u);
  EXPECT_TRUE(log.Contains("Event \"System::Minimize\" = \"\" not processed\n"));
  EXPECT_TRUE(log.Contains("Event \"System::Exit\" = \"\" not processed\n"));

  game->quit = true;
  EXPECT_EQ(RunMainLoop(platform, settings), 1u);
}

TEST_F(VoidglideGameTest, TypedCharactersReachTheTopState) {
  struct TextState : GameState {
    void OnTextChanged(const char* text) override { last = text ? text : "(none)"; }
    void OnTextEntered() override { entered = true; }
    std::string last;
    bool entered = false;
  };
  Start("--windowed");
  auto* state = new TextState();
  game->RegisterState("typing", state);
  game->PushState(state);
  for (int c : {int{'H'}, int{'i'}, 8, int{'o'}})
    platform.QueueEvent({HeadlessPlatform::Event::kCharacter, 0, 0, c, ""});
  platform.PumpMessages();
  EXPECT_EQ(state->last, "ho");
  platform.QueueEvent({HeadlessPlatform::Event::kCharacter, 0, 0, 13, ""});
  platform.PumpMessages();
  EXPECT_TRUE(state->entered);
  EXPECT_EQ(platform.TypedSoFar(), "");
}

TEST_F(VoidglideGameTest, ScansTheDataFoldersRescansBetweenFramesAndReportsAtShutdown) {
  const fs::path data = folder / "data";
  fs::create_directories(data / "templates");
  std::ofstream(data / "templates" / "menu.dat") << "\"0\" = { \"className\" = \"CEntity\" }\n";
  fs::create_directories(data / "fonts");
  std::ofstream(data / "fonts" / "debug.fnt", std::ios::binary) << std::string("BMF\x03\x02\x04\0\0\0\x0c\0\x0a\0", 13);
  fileSystem.AddResourcePath(data.c_str());
  Start("");
  ResourceRegistry& registry = ResourceRegistry::Instance();
  ASSERT_TRUE(registry.Started());
  EXPECT_EQ(services.ResourceFolders().Count(), 7u);
  // The debug text font loads with the first debug text and is held from then to shutdown.
  CResourceFont* debug = registry.Fonts()->FindTyped("debug");
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->LoadCount(), 0);
  services.Renderer().Debug().DebugText(services.Frame(), 0, 1, 0.0f, 0.0f, Color(1, 1, 1, 1), nullptr, "x");
  EXPECT_EQ(debug->LoadCount(), 1);
  EXPECT_EQ(debug->UploadCount(), 1);
  EXPECT_EQ(debug->Tables().lineHeight, 12);
  CResourceTemplate* menu = registry.Templates()->FindTyped("menu");
  ASSERT_NE(menu, nullptr);
  menu->Load();
  ASSERT_NE(menu->Tree(), nullptr);
  EXPECT_EQ(menu->Tree()->FindChild("m_name"), nullptr);

  std::ofstream(data / "templates" / "menu.dat") << "\"0\" = { \"className\" = \"CEntity\" \"m_name\" = \"edited\" }\n";
  g_frameClock.dt = 5.0f;
  game->Update();
  ASSERT_NE(menu->Tree(), nullptr);
  EXPECT_STREQ(menu->Tree()->GetString("m_name"), "edited");

  LogCapture log;
  Stop();
  EXPECT_EQ(log.CountContaining("menu                                          Refs: L:  1 / U:  0"), 1);
  EXPECT_EQ(log.CountContaining("debug "), 0);  // released before the report
  EXPECT_FALSE(registry.Started());
}

TEST_F(VoidglideGameTest, MusicFollowsTheScreensAndFocusFadesMusicAndSound) {
  Start("--windowed");
  MusicPlayer& music = services.Music();
  const std::vector<std::string> menu = {"music/dark_times.ogg"};
  const std::vector<std::string> levels = {"music/the_descent.ogg", "music/lost_frontier.ogg", "music/the_way_out.ogg",
                                           "music/hitman.ogg"};
  // The menu music fades in from silence.
  EXPECT_EQ(music.Playlist(), menu);
  EXPECT_EQ(music.FadeLevel(), 0.0f);
  EXPECT_EQ(music.FadeTarget(), 1.0f);
  EXPECT_EQ(music.MusicVolume(), 1.0f);
  ASSERT_TRUE(FinishTransition());
  game->PlayGame();
  EXPECT_EQ(music.Playlist(), levels);
  EXPECT_EQ(music.FadeTarget(), 1.0f);
  ASSERT_TRUE(FinishTransition());
  game->BackToMenu();
  EXPECT_EQ(music.Playlist(), menu);

  ASSERT_TRUE(game->OnSystemEvent("System", "FocusLost", nullptr));
  EXPECT_EQ(music.FadeTarget(), 0.0f);
  for (int i = 0; i < 16; ++i) services.Sounds().Update(1.0f / 15.0f);  // a second, and one more to settle
  EXPECT_EQ(services.Sounds().MasterGain(), 0.0f);
  ASSERT_TRUE(game->OnSystemEvent("System", "Focus", nullptr));
  EXPECT_EQ(music.FadeTarget(), 1.0f);
  for (int i = 0; i < 16; ++i) services.Sounds().Update(1.0f / 15.0f);  // a second, and one more to settle
  EXPECT_EQ(services.Sounds().MasterGain(), 1.0f);
}

TEST_F(VoidglideGameTest, WithTheMusicOffALevelFadesTheMusicOutAndKeepsThePlaylist) {
  Create();
  game->Config().SetConfigInt("music", 0);
  game->Config().SetConfigInt("sounds", 0);
  Start("--windowed");
  MusicPlayer& music = services.Music();
  EXPECT_TRUE(music.Playlist().empty());
  EXPECT_EQ(music.MusicVolume(), 0.0f);
  EXPECT_EQ(services.Sounds().Volume(), 0.0f);
  music.AddTrack("kept");
  ASSERT_TRUE(FinishTransition());
  music.FadeIn(0.0f);
  game->PlayGame();
  EXPECT_EQ(music.FadeTarget(), 0.0f);
  EXPECT_EQ(music.Playlist(), std::vector<std::string>{"music/kept.ogg"});
}
