// The gameplay state inside a headless game over the test level: runs driven
// through the game's own input calls, frame by frame.
#include "game/play/GameplayState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameClock.h"
#include "app/GameWindowListener.h"
#include "core/KeyValues.h"
#include "core/TextFunctions.h"
#include "engine/events/EventScript.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityQueries.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/GameClasses.h"
#include "game/GameServices.h"
#include "game/VoidglideGame.h"
#include "game/replay/GhostList.h"
#include "online/AchievementsMgr.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/FramesUntil.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrameMs = 1000.0f / 60.0f;
// The same size as the --res option in Start, so that pointer pixels sent by the tests fit the
// game's window.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
// Window pixels right and left of the centre: the pointer pulls the craft that way.
constexpr float kRightOfCraft = 1000.0f;
// 488 pixels left of the centre at 512, as far as 1000 lies to the right of it.
constexpr float kLeftOfCraft = 24.0f;

// Runs a whole game without a window, on a private copy of the level data. Start creates the game
// after SetUp has laid out the folder, Frame moves it on by one fixed step, and PlayRun and
// PressOnScreen are built from frames and input calls. Tests that compare options in a loop call
// TearDown and SetUp themselves, which gives them an empty player store for each pass.
class GameplayStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test name and process id keep tests that run at the same time in separate processes out
    // of each other's folders.
    folder = fs::temp_directory_path() / ("vg-play-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "documents");
    fs::create_directories(folder / "cache");
    // The test level, also as the last two levels of world 1.
    const fs::path templates = folder / "data" / "templates";
    fs::create_directories(templates);
    fs::copy(fs::path(VG_PLAY_DATA_PATH) / "templates", templates, fs::copy_options::recursive);
    // Level 101 under other numbers: pulling right reaches the target there too, and 104 gives the
    // tests a last level of world 1.
    fs::copy_file(templates / "level_0101.dat", templates / "level_0103.dat");
    fs::copy_file(templates / "level_0101.dat", templates / "level_0104.dat");
    fileSystem.Init((folder / "documents/").c_str(), (folder / "cache/").c_str(), (folder / "temp/").c_str());
    // Levels are read from the copy, so a test may write further template files into it before
    // calling Start.
    fileSystem.AddResourcePath((folder / "data/").c_str());
  }
  // Works without a game as well, because the looping tests call it before their first Start. The
  // game goes before the file system it was built on.
  void TearDown() override {
    if (game) {
      game->Shutdown();
      delete game;
      game = nullptr;
      g_game = nullptr;
    }
    fileSystem.Shutdown();
    // A failed test leaves its folder behind to be looked at. In a looping test the next SetUp
    // clears it.
    if (!HasFailure()) fs::remove_all(folder);
  }

  // Starts the game on level with the given stored options ("ghosts" = 0 ...)
  // and, when given, a scripted input.
  void Start(int level, const std::vector<std::pair<const char*, int>>& options = {}, const char* script = nullptr) {
    game = new VoidglideGame(platform, services, fileSystem,
                             {(folder / "data/").string(), (folder / "log.txt").string(), (folder / "key").string()});
    g_game = game;
    platform.SetListener(&listener);
    // The options go in before Init, so that the game already starts with them.
    for (const auto& [key, value] : options) game->Config().SetConfigInt(key, value);
    AutomatedRun run;
    run.level = level;
    if (script) {
      InputScript parsed;
      int errorLine = 0;
      std::string error;
      ASSERT_TRUE(ParseInputScript(script, parsed, errorLine, error)) << errorLine << ": " << error;
      // Without a script, run.input stays unset and the input comes from the test's own calls.
      run.input = std::make_unique<InputScriptPlayer>(std::move(parsed));
    }
    game->SetAutomatedRun(std::move(run));
    game->Init("--windowed --res 1024 768");
    gameplay = game->Gameplay();
    ASSERT_NE(gameplay, nullptr);
  }

  void Frame() {
    // The clock moves by a fixed 16.67 ms however long the frame really took. This makes runs
    // repeatable, and the tests rely on it when they compare times for equality. The clock has to
    // move before Update for the frame to see the new time.
    g_frameClock.Advance(kFrameMs);
    ++g_frameCounter;
    game->Update();
    game->DrawFrame(platform, kWindowWidth, kWindowHeight);
  }
  // Runs frames until done() holds; false after limit frames.
  template <typename Condition>
  bool FramesUntil(Condition done, int limit = 2000) {
    return RunFramesUntil([this] { Frame(); }, done, limit);
  }
  // A state that is on top while a transition still runs does not count as reached yet.
  bool GameplayOnTop() { return game->TopState() == gameplay && !game->TransitionRunning(); }
  bool ScreenOnTop(const char* name) { return game->TopState() == game->FindState(name) && !game->TransitionRunning(); }

  // One run: waits for the craft's release, pulls toward windowX after delay
  // frames until the run ends, and waits for the end screen.
  void PlayRun(float windowX, int delay, const char* endScreen) {
    // A fatal assertion in this helper leaves PlayRun but not the test that called it, which goes
    // on with its next line.
    ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop() && gameplay->RunInProgress(); }));
    // The run clock already counts during the delay, so 30 frames make the run about half a second
    // slower.
    for (int i = 0; i < delay; ++i) Frame();
    // The pointer is at mid-height, so the pull is purely sideways. It stays down until the run
    // has ended, because the craft needs the pull for the whole flight.
    game->PointerDown(0, windowX, kWindowHeight / 2.0f, kWindowWidth, kWindowHeight);
    ASSERT_TRUE(FramesUntil([&] { return !gameplay->RunInProgress(); }));
    game->PointerUp(0, windowX, kWindowHeight / 2.0f, kWindowWidth, kWindowHeight);
    ASSERT_TRUE(FramesUntil([&] { return ScreenOnTop(endScreen); })) << endScreen;
  }
  // Hands the command straight to the state's OnEvent, so a test need not find and press the
  // button that would send it.
  static void SendCommand(GameState* state, const char* command) {
    CEventScript event;
    event.m_script.Set(command);
    state->OnEvent(nullptr, &event);
  }
  // Leaves the end screen with a key, back to the level.
  void PressOnScreen(int keyCode) {
    // Down and up arrive with no frame between them. The wait ends once the level is on top, which
    // after a restart can be before the craft is released, so callers wait for RunInProgress when
    // they need a run.
    game->KeyDown(keyCode);
    game->KeyUp(keyCode);
    ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop(); }));
  }
  static std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reads level 101 whatever level is being played. Tests on another level have to go to the
  // store's tree themselves.
  int Stat(const char* key) { return game->Server().UserStore().Tree()->GetInt(FormatPath("level/%d/%s", 101, key)); }
  std::vector<std::string> GhostLabels() {
    std::vector<std::string> labels;
    for (uint32_t i = 0; i < gameplay->Ghosts().Count(); ++i) labels.push_back(gameplay->Ghosts().At(i).Label());
    return labels;
  }

  fs::path folder;
  FileSystem fileSystem;
  HeadlessPlatform platform;
  GameServices services;
  GameWindowListener listener;
  // Created by Start and deleted by TearDown, while the members above, which the game was built
  // with, still exist.
  VoidglideGame* game = nullptr;
  GameplayState* gameplay = nullptr;
};

}  // namespace

TEST_F(GameplayStateTest, RestartsKeepEveryEarlierAttemptAsAGhost) {
  Start(101);
  ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop() && gameplay->RunInProgress(); }));
  game->PointerDown(0, kRightOfCraft, 384, kWindowWidth, kWindowHeight);
  // Gives the attempt some flight to record before it is cut off: a restart at time 0 would leave
  // no ghost.
  for (int i = 0; i < 20; ++i) Frame();
  for (int attempt = 0; attempt < 2; ++attempt) {
    game->KeyDown('R');
    // Waits for the old run to stop first. Without this the next wait would be met at once by the
    // attempt that is being restarted.
    ASSERT_TRUE(FramesUntil([&] { return !gameplay->RunInProgress(); }));
    ASSERT_TRUE(FramesUntil([&] { return gameplay->RunInProgress(); }));
    for (int i = 0; i < 20; ++i) Frame();
  }
  EXPECT_EQ(GhostLabels(), (std::vector<std::string>{"#1", "#2"}));
  // The attempt in progress has its number already, but it is not among the ghosts until it ends.
  EXPECT_EQ(gameplay->Recording().Label(), "#3");
  // Each attempt flies along as a ghost entity with its label.
  for (uint32_t i = 0; i < 2; ++i) {
    CEntity* ghost = gameplay->Ghosts().EntityAt(i);
    ASSERT_NE(ghost, nullptr) << i;
    auto* label = ObjectCast<CEntityText>(FindFirstByClass(ghost, CEntityText::StaticClass()));
    ASSERT_NE(label, nullptr);
    EXPECT_STREQ(label->m_string.Get(), GhostLabels()[i].c_str());
  }
  // One start and two restarts make three tries. Restarted attempts add to total_time without
  // counting as failures.
  EXPECT_EQ(Stat("tries"), 3);
  EXPECT_EQ(Stat("restarts"), 2);
  EXPECT_EQ(Stat("failed"), 0);
  EXPECT_GT(Stat("total_time"), 0);
}

TEST_F(GameplayStateTest, FailedRunsBecomeGhostsOnlyWithTheGhostsOption) {
  for (const int ghostsOption : {1, 0}) {
    SCOPED_TRACE(ghostsOption);
    // A fresh player for each option.
    TearDown();
    SetUp();
    Start(101, {{"ghosts", ghostsOption}});
    // Starts capturing after Start, so the counts below cover this pass alone.
    LogCapture log;
    PlayRun(kLeftOfCraft, 0, GameplayState::kFailedScreen);
    EXPECT_EQ(Stat("failed"), 1);
    EXPECT_EQ(gameplay->Ghosts().Count(), ghostsOption ? 1u : 0u);
    // Restarting from the end screen counts a restart and adds no empty ghost.
    PressOnScreen('R');
    ASSERT_TRUE(FramesUntil([&] { return gameplay->RunInProgress(); }));
    EXPECT_EQ(Stat("restarts"), 1);
    EXPECT_EQ(Stat("failed"), 1);
    EXPECT_EQ(gameplay->Ghosts().Count(), ghostsOption ? 1u : 0u);
    EXPECT_EQ(log.CountContaining("Run: level 101 failed time "), 1);
    // The run was already over when R was pressed, so the restart is logged with zero time and
    // distance, and the failure keeps its single line.
    EXPECT_EQ(log.CountContaining("Run: level 101 restarted time 0 ms distance 0"), 1);
  }
}

TEST_F(GameplayStateTest, OnlyAStrictlyFasterSuccessReplacesTheBest) {
  Start(101);
  PlayRun(kRightOfCraft, 30, GameplayState::kSucceededScreen);
  // The 30 idle frames make this first success the slow one, to be beaten by the run without a
  // delay.
  const int slow = gameplay->LastSuccess().timeMs;
  // Zero stands for no earlier best time.
  EXPECT_EQ(gameplay->LastSuccess().previousBestMs, 0);
  EXPECT_EQ(Stat("best_time"), slow);
  EXPECT_EQ(Stat("updated"), 1);

  PressOnScreen('R');
  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  const int fast = gameplay->LastSuccess().timeMs;
  ASSERT_LT(fast, slow);
  EXPECT_EQ(gameplay->LastSuccess().previousBestMs, slow);
  EXPECT_EQ(Stat("best_time"), fast);
  EXPECT_EQ(Stat("updated"), 2);
  ASSERT_GE(gameplay->Ghosts().Count(), 1u);
  // The best run comes first in the list, ahead of the numbered attempts, and now holds the faster
  // flight.
  EXPECT_EQ(gameplay->Ghosts().At(0).Label(), GhostList::kBestLabel);
  EXPECT_EQ(gameplay->Ghosts().At(0).LastTime(), fast);

  PressOnScreen('R');
  PlayRun(kRightOfCraft, 30, GameplayState::kSucceededScreen);
  // The same delay on the same fixed frame step gives exactly the same time. Being slower than the
  // best, it raises succeeded but leaves best_time and updated alone.
  EXPECT_EQ(gameplay->LastSuccess().timeMs, slow);
  EXPECT_EQ(Stat("best_time"), fast);
  EXPECT_EQ(Stat("updated"), 2);
  EXPECT_EQ(Stat("succeeded"), 3);
  EXPECT_TRUE(g_achievementsMgr->IsUnlocked("first_step"));
  // Two improvements put updated at 2, which is above the step of one.
  EXPECT_TRUE(g_achievementsMgr->IsUnlocked("update_01"));
}

TEST_F(GameplayStateTest, NextContinuesInTheWorldAndEndsItAfterItsLastLevel) {
  Start(103);
  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  PressOnScreen(kKeyEnter);
  ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop() && gameplay->RunInProgress(); }));
  EXPECT_EQ(gameplay->LevelNumber(), 104);
  // The ghosts of level 103 must not follow the player into 104.
  EXPECT_EQ(gameplay->Ghosts().Count(), 0u);

  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  // PressOnScreen would not do here, as it waits for the level to come back, and after 104 it does
  // not.
  game->KeyDown(kKeyEnter);
  // Waits for whatever state follows instead of for the menu, so that a wrong state shows up in
  // the check below and not as a timeout.
  ASSERT_TRUE(FramesUntil([&] {
    return !game->TransitionRunning() && game->TopState() != game->FindState("succeeded") &&
           game->TopState() != gameplay;
  }));
  EXPECT_EQ(game->TopState(), game->FindState("menu"));
}

TEST_F(GameplayStateTest, PauseStopsTheClockAndContinueResumesIt) {
  Start(101);
  ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop() && gameplay->RunInProgress(); }));
  for (int i = 0; i < 10; ++i) Frame();
  game->KeyDown(kKeyEscape);
  ASSERT_TRUE(FramesUntil([&] { return ScreenOnTop(GameplayState::kPauseScreen); }));
  const float paused = gameplay->RunTime();
  EXPECT_FALSE(gameplay->RunInProgress());
  for (int i = 0; i < 30; ++i) Frame();
  // Exact equality is meant: 30 frames under the pause screen may not add even a fraction to the
  // run time.
  EXPECT_EQ(gameplay->RunTime(), paused);
  PressOnScreen(kKeyEscape);
  // Continuing takes up the same run at once, without a new release of the craft, which is why
  // tries stays at 1 below.
  EXPECT_TRUE(gameplay->RunInProgress());
  Frame();
  EXPECT_GT(gameplay->RunTime(), paused);
  EXPECT_EQ(Stat("tries"), 1);
}

TEST_F(GameplayStateTest, ExitOrThePadsBackButtonLeavesTheLevelAndRecordsNothing) {
  for (const bool byPad : {false, true}) {
    SCOPED_TRACE(byPad ? "Back" : "exit");
    TearDown();
    SetUp();
    Start(101);
    ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop() && gameplay->RunInProgress(); }));
    for (int i = 0; i < 10; ++i) Frame();
    if (byPad) {
      GamepadReading back;
      back.buttons = kPadBackBit;
      platform.ConnectPad(0, back);
      // Let go once the level has it: Back held on the menu opens the options.
      Frame();
      // The pad stays connected and just has no button down any more.
      platform.ConnectPad(0, GamepadReading{});
    } else {
      gameplay->ExecuteCommand("exit", nullptr);
    }
    ASSERT_TRUE(FramesUntil([&] { return !game->TransitionRunning() && game->TopState() != gameplay; }));
    EXPECT_EQ(game->TopState(), game->FindState("menu"));
    // A try counts from the start of the run, so leaving does not take it back. The time flown is
    // dropped, though, while a restart would have added it to total_time.
    EXPECT_EQ(Stat("tries"), 1);
    for (const char* key : {"failed", "restarts", "succeeded", "total_time"}) EXPECT_EQ(Stat(key), 0) << key;
  }
}

TEST_F(GameplayStateTest, AFastCrashNextToABlackHoleEarnsSpeedAndBlackHole) {
  // The hole pulls the craft from rest past 256 units per second into a block
  // beside it: the craft dies 16 units short of the block, within 24 of the hole.
  std::string level = ReadWhole(folder / "data" / "templates" / "level_0101.dat");
  // The block reaches from x = -130 to -120, so its near edge lies level with the centre of the
  // hole. A craft stopped 16 units before that edge is 16 units from the hole, inside the 24.
  level += R"("hole" = {
	"className" = "CEntityPointBlackHole"
	"m_uid" = "7"
	"m_parent" = "0.2"
	"m_position" = "-120;0"
	"m_radius" = "200"
	"m_force" = "1000"
}
"block" = {
	"className" = "CEntityZoneWall"
	"m_uid" = "8"
	"m_parent" = "0.2"
	"m_position" = "-125;0"
	"m_verts" = {
		"0" = "-5;-5"
		"1" = "5;-5"
		"2" = "5;5"
		"3" = "-5;5"
	}
}
)";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // Start loads the level.
  std::ofstream(folder / "data" / "templates" / "level_0102.dat") << level;
  Start(102);
  // No pointer is used: the hole alone moves the craft, which PlayRun with its sideways pull would
  // spoil.
  ASSERT_TRUE(FramesUntil([&] { return ScreenOnTop(GameplayState::kFailedScreen); }));
  Frame();  // the service's answers arrive in the next frame
  EXPECT_EQ(game->Server().UserStore().Tree()->GetInt("level/102/failed"), 1);
  EXPECT_TRUE(g_achievementsMgr->IsUnlocked("speed"));
  EXPECT_TRUE(g_achievementsMgr->IsUnlocked("blackhole"));
  // A single failure is far from the ten that failed_010 needs.
  EXPECT_FALSE(g_achievementsMgr->IsUnlocked("failed_010"));
}

TEST_F(GameplayStateTest, TheHudShowsTheRunTimePositionAndBestTime) {
  Start(101);
  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  const int best = gameplay->LastSuccess().timeMs;
  PressOnScreen('R');
  ASSERT_TRUE(FramesUntil([&] { return gameplay->RunInProgress(); }));
  for (int i = 0; i < 40; ++i) Frame();
  const auto text = [&](const char* path) {
    auto* entity = ObjectCast<CEntityText>(FindByPath(&gameplay->Root(), path));
    // A wrong path gives "(missing)", which makes the failed comparison readable.
    return std::string(entity ? entity->m_string.Get() : "(missing)");
  };
  // Cuts the seconds down to whole milliseconds before formatting, so the expected text comes from
  // the same run time the level holds.
  EXPECT_EQ(text("*/hud_top/time"), FormatRunTime(static_cast<int32_t>(gameplay->RunTime() * 1000.0f)));
  EXPECT_EQ(text("*/hud_top/best/best"), "BEST: " + FormatRunTime(best));
  EXPECT_EQ(text("*/hud_top/x"), "0.00");  // not pulled yet: the craft rests at the spawn
  EXPECT_EQ(text("*/hud_top/y"), "0.00");
  auto* shown = ObjectCast<CEntityScene>(FindByPath(&gameplay->Root(), "*/hud_top/best"));
  ASSERT_NE(shown, nullptr);
  // After 40 frames, about 667 ms, the scene with the best time has played to its end.
  EXPECT_FLOAT_EQ(shown->GetNormalizedTime(), 1.0f);
}

TEST_F(GameplayStateTest, AScriptedPadFliesTheCraftAndScriptedKeysReachTheScreens) {
  LogCapture log;
  // The stick is held fully to the right from frame 0, so the run succeeds with no pointer. R is
  // pressed at frame 300, five seconds in, when the end screen has to be up.
  Start(101, {}, "0 pad connect\n0 pad stick 1 1 0\n300 key r down\n300 key r up\n");
  ASSERT_TRUE(FramesUntil([&] { return ScreenOnTop(GameplayState::kSucceededScreen); }));
  EXPECT_TRUE(log.Contains("Switching input to gamepad mode\n"));
  EXPECT_EQ(Stat("succeeded"), 1);
  // Frame 300 falls on the end screen: R there starts another try.
  ASSERT_TRUE(FramesUntil([&] { return Stat("restarts") == 1 && GameplayOnTop(); }));
  EXPECT_EQ(Stat("tries"), 2);
}

TEST_F(GameplayStateTest, ANewAchievementIsAnnouncedOnceAndTheNoticeGoes) {
  Start(101);
  // Counts the notice texts anywhere under the level's root, so both a missing and a doubled
  // notice are caught.
  const auto notices = [&] {
    int count = 0;
    GrowableArray<CEntity*> texts;
    CollectByClass(&gameplay->Root(), CEntityText::StaticClass(), texts);
    for (CEntity* entity : texts)
      count += ObjectCast<CEntityText>(entity)->m_string.Equals("#achievement_first_step#") ? 1 : 0;
    return count;
  };
  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  ASSERT_TRUE(FramesUntil([&] { return notices() == 1; }, 5));
  // It plays out under the end screen and is removed.
  EXPECT_TRUE(FramesUntil([&] { return notices() == 0; }, 60));
  PressOnScreen('R');
  PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
  // The first notice had to appear within five frames, so the same span is enough to show that the
  // second success brings none.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(notices(), 0);
}

TEST_F(GameplayStateTest, TheBackgroundAndBestOptionsChooseWhatIsShown) {
  for (const int on : {1, 0}) {
    SCOPED_TRACE(on);
    TearDown();
    SetUp();
    // The world's backdrop, merged under the level root.
    std::ofstream(folder / "data" / "templates" / "level_0100_bg.dat")
        << "\"bg\" = {\n\t\"className\" = \"CEntityScene\"\n\t\"m_uid\" = \"1\"\n}\n"
           "\"stars\" = {\n\t\"className\" = \"CEntityScene\"\n\t\"m_uid\" = \"2\"\n\t\"m_parent\" = \"0\"\n"
           "\t\"m_name\" = \"stars\"\n\t\"m_layer\" = \"-50\"\n}\n";
    // Both options are switched together; the backdrop check and the ghost labels below tell them
    // apart.
    Start(101, {{"bg", on}, {"best", on}});
    PlayRun(kRightOfCraft, 0, GameplayState::kSucceededScreen);
    EXPECT_EQ(FindByPath(&gameplay->Root(), "*/stars") != nullptr, on == 1);
    PressOnScreen('R');
    ASSERT_TRUE(FramesUntil([&] { return gameplay->RunInProgress(); }));
    // The success is the best run, and also the first attempt.
    const std::vector<std::string> expected =
        on ? std::vector<std::string>{GhostList::kBestLabel, "#1"} : std::vector<std::string>{"#1"};
    EXPECT_EQ(GhostLabels(), expected);
  }
}

TEST_F(GameplayStateTest, AButtonOfAnEndScreenLeavesItsResultForTheLevel) {
  Start(101);
  PlayRun(kLeftOfCraft, 0, GameplayState::kFailedScreen);
  GameState* screen = game->FindState(GameplayState::kFailedScreen);
  // An unknown command must be ignored, and the frame after it gives the screen its chance to
  // close wrongly.
  SendCommand(screen, "dance");
  Frame();
  EXPECT_EQ(game->TopState(), screen);  // not a result: the screen stays
  // Closing the screen without a choice does not bring a failed run back.
  SendCommand(screen, "continue");
  Frame();
  EXPECT_EQ(game->TopState(), screen);  // not a command of an end screen
  SendCommand(screen, "close");
  ASSERT_TRUE(FramesUntil([&] { return GameplayOnTop(); }));
  for (int i = 0; i < 10; ++i) Frame();
  // The level is on top again but stays idle: "close" is neither a restart nor a way out, so the
  // player still has to choose.
  EXPECT_FALSE(gameplay->RunInProgress());
  EXPECT_EQ(Stat("failed"), 1);
  game->KeyDown(kKeyEscape);  // no run to pause: nothing happens
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(game->TopState(), gameplay);
  // Leaving must work without a run in progress too, and it may not count the failed run a second
  // time.
  gameplay->ExecuteCommand("exit", nullptr);
  EXPECT_TRUE(FramesUntil([&] { return ScreenOnTop("menu"); }));
  EXPECT_EQ(Stat("failed"), 1);
  EXPECT_EQ(Stat("restarts"), 0);
}

TEST_F(GameplayStateTest, MenuOnAnEndScreenLeavesTheLevel) {
  Start(101);
  PlayRun(kLeftOfCraft, 0, GameplayState::kFailedScreen);
  GameState* screen = game->FindState(GameplayState::kFailedScreen);
  // Unlike "close", this goes on to the menu, and it must not be counted as a restart.
  SendCommand(screen, "menu");
  EXPECT_TRUE(FramesUntil([&] { return ScreenOnTop("menu"); }));
  EXPECT_EQ(Stat("failed"), 1);
  EXPECT_EQ(Stat("restarts"), 0);
}
