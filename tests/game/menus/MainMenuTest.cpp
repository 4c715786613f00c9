// The main menu and the level selection inside a headless game over the built
// data folder, driven through the game's own input calls frame by frame.
#include "game/menus/MainMenuState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/FrameClock.h"
#include "app/GameWindowListener.h"
#include "core/ConVars.h"
#include "core/KeyValues.h"
#include "engine/events/EventScript.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/UiVariables.h"
#include "engine/text/EntityText.h"
#include "engine/text/TextFont.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/EntityUIListView.h"
#include "game/GameClasses.h"
#include "game/GameServices.h"
#include "game/VoidglideGame.h"
#include "game/menus/ScoresState.h"
#include "game/play/GameplayState.h"
#include "game/play/LevelStats.h"
#include "game/replay/ReplayBlob.h"
#include "game/screens/InfoState.h"
#include "online/ReplayArchive.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/FramesUntil.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrameMs = 1000.0f / 60.0f;
constexpr int kWindowWidth = 1136;
constexpr int kWindowHeight = 640;
// A station's info button, right of the play button, in window pixels.
constexpr float kInfoButtonX = 788.0f;
constexpr float kInfoButtonY = 556.0f;

class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    // Every screen change waits for its loading: the frames stay in step with the menu.
    savedAsync = fs_async.intValue;
    fs_async.SetFromText("2");
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep test processes that run at the same time out of each
    // other's folders.
    folder = fs::temp_directory_path() / ("vg-menu-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "documents");
    fs::create_directories(folder / "cache");
    fileSystem.Init((folder / "documents/").c_str(), (folder / "cache/").c_str(), (folder / "temp/").c_str());
    fileSystem.AddResourcePath(VG_DATA_PATH "/");
  }
  void TearDown() override {
    // A test may end before StartOnMenu has built the game, so the pointer can still be null. The
    // game was built on the fixture's file system, platform and services, so it has to go before
    // fileSystem shuts down and those members are destroyed.
    if (game) {
      game->Shutdown();
      delete game;
      game = nullptr;
      g_game = nullptr;
    }
    fileSystem.Shutdown();
    fs_async.intValue = savedAsync;
    if (!HasFailure()) fs::remove_all(folder);
  }

  // A player who has seen the intro, with the stored best times, on the menu
  // once its fade-in and the glide from the title page are over.
  void StartOnMenu(std::initializer_list<int> timedLevels = {}) {
    game = new VoidglideGame(platform, services, fileSystem,
                             {VG_DATA_PATH "/", (folder / "log.txt").string(), (folder / "key").string()});
    g_game = game;
    platform.SetListener(&listener);
    // The intro setting and the best times go in after construction, which provides the config and
    // the user store, and before Init, so that the menu finds them when it starts.
    game->Config().SetConfigInt("intro", 1);
    LevelStats stats(game->Server().UserStore());
    // Level 101 gets 9101 ms and level 102 gets 9102 ms; both are shown as 9:10, since the text
    // stops at hundredths.
    for (int level : timedLevels) stats.Set(level, "best_time", 9000 + level);
    game->Init("--windowed --res 1136 640");
    menu = dynamic_cast<MainMenuState*>(game->FindState("menu"));
    // ASSERT_* needs a function that returns void, which is why the menu is handed over in a
    // member and not as a result.
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return OnTop(menu) && menu->World() == 1 && Flag("menu/main/info") == 1; }));
  }

  void Frame() {
    g_frameClock.Advance(kFrameMs);
    ++g_frameCounter;
    game->Update();
    game->DrawFrame(platform, kWindowWidth, kWindowHeight);
  }
  template <typename Condition>
  bool FramesUntil(Condition done, int limit = 1200) {
    // 1200 frames of 1000/60 ms are 20 seconds of game time; a condition that stays false ends in
    // a failed expectation instead of a hang.
    return RunFramesUntil([this] { Frame(); }, done, limit);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  bool OnTop(GameState* state) { return game->TopState() == state && !game->TransitionRunning(); }
  // The default of -1 keeps a variable that does not exist apart from one that is 0.
  static int Flag(const char* key) { return UiVariables().GetInt(key, -1); }

  void Key(int keyCode) {
    game->KeyDown(keyCode);
    game->KeyUp(keyCode);
    Frame();
  }
  // Presses and releases a pad button, a frame each.
  void Pad(uint16_t button) {
    GamepadReading reading;
    reading.buttons = button;
    platform.ConnectPad(0, reading);
    Frames(2);
    platform.ConnectPad(0, GamepadReading{});
    Frames(14);  // past the pad's repeat delay
  }
  // A horizontal stroke across the middle of the window, clear of the buttons.
  void Swipe(bool toTheRight) {
    const float from = toTheRight ? 400.0f : 736.0f, to = toTheRight ? 736.0f : 400.0f, y = 200.0f;
    game->PointerDown(0, from, y, kWindowWidth, kWindowHeight);
    for (int step = 1; step <= 8; ++step) {
      game->PointerMove(0, from + (to - from) * step / 8.0f, y, kWindowWidth, kWindowHeight);
      Frame();
    }
    game->PointerUp(0, to, y, kWindowWidth, kWindowHeight);
    Frame();
  }
  // A click at window pixel (x, y), a frame each for the press and the release.
  void Click(float x, float y) {
    game->PointerDown(0, x, y, kWindowWidth, kWindowHeight);
    Frame();
    game->PointerUp(0, x, y, kWindowWidth, kWindowHeight);
    Frame();
  }
  static void SendCommand(GameState* state, const char* command, CEntity* source = nullptr) {
    CEventScript event;
    event.m_script.Set(command);
    state->OnEvent(source, &event);
  }
  // Waits until the camera has stopped at the station.
  bool ArrivesAt(int station) {
    return FramesUntil(
        [&] { return menu->World() == station && Flag("menu/main/info") + Flag("menu/main/locked") == 1; });
  }
  ScoresState* OpenLevelSelection() {
    Key(kKeyEnter);
    ScoresState* scores = &menu->LevelSelection();
    EXPECT_TRUE(FramesUntil([&] { return OnTop(scores); }));
    return scores;
  }
  CEntityUIListView* BoardList(ScoresState* scores) {
    CEntity* found = scores->Content() ? FindByPath(scores->Content(), "*/world/scene/list/list") : nullptr;
    return found ? ObjectCast<CEntityUIListView>(found) : nullptr;
  }
  // The texts of a list's rows at path (below each row), in order.
  static std::vector<std::string> RowTexts(CEntityUIListView* list, const char* path) {
    std::vector<std::string> texts;
    for (CEntity* row = list->Container()->m_firstChild; row; row = row->m_nextSibling) {
      auto* text = ObjectCast<CEntityText>(FindByPath(row, path));
      texts.push_back(text ? text->m_string.Get() : "(none)");
    }
    return texts;
  }

  fs::path folder;
  FileSystem fileSystem;
  HeadlessPlatform platform{(fs::temp_directory_path() / "vg-menu-errors.txt").string()};
  GameWindowListener listener;
  GameServices services;
  VoidglideGame* game = nullptr;
  MainMenuState* menu = nullptr;
  int savedAsync = 1;
};

TEST_F(MainMenuTest, ANewPlayerGlidesFromTheTitlePageToWorldOne) {
  StartOnMenu();
  // World 2 can be visited (to see what opens it), not played.
  EXPECT_EQ(Flag("menu/main/prev"), 1);
  EXPECT_EQ(Flag("menu/main/next"), 1);
  EXPECT_EQ(Flag("menu/main/play"), 1);
  EXPECT_EQ(Flag("menu/main/locked"), 0);
  EXPECT_EQ(game->Config().GetConfigInt("world", -1), 1);
  // The HUD's time and date are filled in under the camera.
  auto* time = ObjectCast<CEntityText>(FindByPath(menu->GetCamera(), "*/hud_top/time"));
  ASSERT_NE(time, nullptr);
  EXPECT_NE(std::string(time->m_string.Get()), "");
}

TEST_F(MainMenuTest, ALongNameShrinksToTheHudSlotAndThePadSignFollowsIt) {
  StartOnMenu();
  auto* name = ObjectCast<CEntityText>(FindByPath(menu->GetCamera(), "*/hud_top/name/*/name"));
  auto* sign = ObjectCast<CEntityPlacable>(FindByPath(menu->GetCamera(), "*/hud_top/name/*/xbox"));
  ASSERT_NE(name, nullptr);
  ASSERT_NE(sign, nullptr);
  const Vector2 standard = name->GetScale();
  const TextFont font = DescribeFont(name->m_font.Get());
  ASSERT_TRUE(font.Usable());
  const auto widthAtScaleOne = [&] { return TextLayout::LineWidth(font, name->DisplayedString()) * font.scale; };

  // A short name keeps the template's scale, the sign just left of it.
  ASSERT_LT(widthAtScaleOne(), 540.0f);
  EXPECT_EQ(name->GetScale().x, standard.x);
  EXPECT_FLOAT_EQ(sign->GetPosition().x, -widthAtScaleOne() / 4.0f - 16.0f);

  // The widest name the game accepts is far over the slot: it is shrunk to 540 units.
  game->Server().SetName(std::string(26, 'W').c_str());
  Frame();
  const float wide = widthAtScaleOne();
  ASSERT_GT(wide, 540.0f);
  const float shrink = 540.0f / wide;
  EXPECT_FLOAT_EQ(name->GetScale().x, standard.x * shrink);
  EXPECT_FLOAT_EQ(name->GetScale().y, standard.y * shrink);
  EXPECT_FLOAT_EQ(sign->GetPosition().x, shrink * (-wide / 4.0f) - 16.0f);
  EXPECT_FLOAT_EQ(sign->GetPosition().y, 0.0f);
}

TEST_F(MainMenuTest, EveryDeviceTravelsBetweenTheStations) {
  StartOnMenu({101, 102, 103, 104});
  // Each device is reduced to one function that moves to the next or the previous station, so the
  // same trip 1, 2, 1, 0 can run for all of them. The last row sends the commands themselves.
  const struct {
    const char* device;
    std::function<void(bool next)> move;
  } devices[] = {
      {"keys", [&](bool next) { Key(next ? kKeyRight : kKeyLeft); }},
      {"pad", [&](bool next) { Pad(next ? kPadRightBit : kPadLeftBit); }},
      {"shoulders", [&](bool next) { Pad(next ? kPadRightShoulderBit : kPadLeftShoulderBit); }},
      {"swipe", [&](bool next) { Swipe(next); }},
      {"buttons", [&](bool next) { SendCommand(menu, next ? "next" : "prev"); }},
  };
  for (const auto& entry : devices) {
    SCOPED_TRACE(entry.device);
    ASSERT_TRUE(ArrivesAt(1));
    entry.move(true);
    EXPECT_TRUE(ArrivesAt(2));
    entry.move(false);
    EXPECT_TRUE(ArrivesAt(1));
    entry.move(false);
    EXPECT_TRUE(ArrivesAt(0));
    // Back towards station 1, where the next device starts; the wait for the arrival is at the top
    // of the loop.
    entry.move(true);
  }
  // Stations outside 0..8 change nothing.
  ASSERT_TRUE(ArrivesAt(1));
  menu->SelectWorld(9, false);
  menu->SelectWorld(-1, false);
  EXPECT_EQ(menu->World(), 1);
}

TEST_F(MainMenuTest, AClosedWorldRefusesPlayAndShowsItsLock) {
  StartOnMenu({101, 102, 103});  // 104 has no best time: world 2 stays closed
  Key(kKeyRight);
  ASSERT_TRUE(ArrivesAt(2));
  EXPECT_EQ(Flag("menu/main/locked"), 1);
  EXPECT_EQ(Flag("menu/main/info"), 0);
  EXPECT_EQ(Flag("menu/main/play"), 0);
  EXPECT_EQ(Flag("menu/main/next"), 0);
  // The keys and the pad go no further than the closed world.
  Key(kKeyRight);
  Pad(kPadRightBit);
  EXPECT_EQ(menu->World(), 2);
  for (const auto& play :
       {std::function<void()>([&] { Key(kKeyEnter); }), std::function<void()>([&] { Pad(kPadABit); }),
        std::function<void()>([&] { SendCommand(menu, "play"); })}) {
    play();
    Frames(10);
    EXPECT_TRUE(OnTop(menu));
  }
  // Nor does its info button, hidden and off.
  Click(kInfoButtonX, kInfoButtonY);
  Frames(30);
  EXPECT_TRUE(OnTop(menu));
  // The closed world's B leads back to world 1.
  Pad(kPadBBit);
  EXPECT_TRUE(ArrivesAt(1));
}

TEST_F(MainMenuTest, TheInfoButtonOfEachWorldOpensThatWorldsPanel) {
  std::vector<int> levels;  // every world open
  for (int world = 1; world <= 7; ++world)
    for (int level = 1; level <= (world == 1 ? 4 : 8); ++level) levels.push_back(world * 100 + level);
  StartOnMenu();
  LevelStats stats(game->Server().UserStore());
  for (int level : levels) stats.Set(level, "best_time", 9000 + level);
  auto* info = dynamic_cast<InfoState*>(game->FindState("info"));
  ASSERT_NE(info, nullptr);
  for (int station = 1; station <= 8; ++station) {
    SCOPED_TRACE(station);
    ASSERT_TRUE(ArrivesAt(station));
    Frames(20);  // the button fades in
    Click(kInfoButtonX, kInfoButtonY);
    ASSERT_TRUE(FramesUntil([&] { return OnTop(info); }));
    EXPECT_EQ(info->Panel(), "world" + std::to_string(station));
    Frames(30);
    SendCommand(info, "close");
    ASSERT_TRUE(FramesUntil([&] { return OnTop(menu); }));
    Key(kKeyRight);
  }
}

TEST_F(MainMenuTest, TheFourthBestTimeOfWorldOneOpensWorldTwo) {
  StartOnMenu({101, 102, 103, 104});
  Key(kKeyRight);
  ASSERT_TRUE(ArrivesAt(2));
  EXPECT_EQ(Flag("menu/main/play"), 1);
  EXPECT_EQ(Flag("menu/main/locked"), 0);
  // World 3 waits for the eight levels of world 2.
  Key(kKeyRight);
  ASSERT_TRUE(ArrivesAt(3));
  EXPECT_EQ(Flag("menu/main/locked"), 1);
  EXPECT_EQ(Flag("menu/main/play"), 0);
}

TEST_F(MainMenuTest, TheLevelListLeadsIntoALevelAndBack) {
  // Only level 102 has a time, so one row shows +9:10, the others stay empty and the total counts
  // 1 of 4.
  StartOnMenu({102});
  ScoresState* scores = OpenLevelSelection();
  EXPECT_EQ(scores->ItemCount(), 4);
  EXPECT_EQ(scores->Selection(), 101);
  CEntity* list = FindByPath(scores->Content(), "*/levels/list");
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> labels = RowTexts(ObjectCast<CEntityUIListView>(list), "*/level_base");
  EXPECT_EQ(labels, (std::vector<std::string>{"1.1", "1.2", "1.3", "1.4"}));
  const std::vector<std::string> times = RowTexts(ObjectCast<CEntityUIListView>(list), "time");
  EXPECT_EQ(times, (std::vector<std::string>{"", "+9:10", "", ""}));
  auto* total = ObjectCast<CEntityText>(FindByPath(scores->Content(), "*/levels/total/time"));
  ASSERT_NE(total, nullptr);
  EXPECT_STREQ(total->m_string.Get(), "1 / 4");
  // Up stays on the first level, down walks to the total and back up to the last level.
  Key(kKeyUp);
  EXPECT_EQ(scores->Selection(), 101);
  // The selection runs from 101 to 104 and then to 100, the total. Four presses of Down lead there
  // from 101. For the last 104 the selection is 100, so the condition picks Up; the earlier 104 is
  // reached from 103 and takes Down.
  for (int expected : {102, 103, 104, 100, 104}) {
    Key(expected == 104 && scores->Selection() == 100 ? kKeyUp : kKeyDown);
    EXPECT_EQ(scores->Selection(), expected);
  }
  Key(kKeyUp);
  Key(kKeyUp);
  Key(kKeyUp);
  ASSERT_EQ(scores->Selection(), 101);
  auto* title = ObjectCast<CEntityText>(FindByPath(scores->Content(), "*/title"));
  EXPECT_STREQ(title->m_string.Get(), "LEADERBOARDS (LEVEL: 1.1)");
  // Enter starts the level; leaving it comes back to the list.
  Key(kKeyEnter);
  GameplayState* gameplay = game->Gameplay();
  ASSERT_TRUE(FramesUntil([&] { return OnTop(gameplay) && gameplay->RunInProgress(); }));
  EXPECT_EQ(gameplay->LevelNumber(), 101);
  gameplay->ExecuteCommand("exit", nullptr);
  ASSERT_TRUE(FramesUntil([&] { return OnTop(scores); }));
  // Escape folds the list away, back to the menu.
  Key(kKeyEscape);
  EXPECT_TRUE(FramesUntil([&] { return OnTop(menu); }));
}

TEST_F(MainMenuTest, TheStatisticsTabShowsTheStoredValues) {
  StartOnMenu({101});
  LevelStats stats(game->Server().UserStore());
  stats.Set(101, "tries", 7);
  ScoresState* scores = OpenLevelSelection();
  Key(kKeyTab);
  Key(kKeyTab);
  ASSERT_EQ(scores->CurrentTab(), ScoresState::kStatisticsTab);
  auto text = [&](const char* name) {
    auto* found =
        ObjectCast<CEntityText>(FindByPath(scores->Content(), (std::string("*/stats/scene/") + name).c_str()));
    return std::string(found ? found->m_string.Get() : "(none)");
  };
  EXPECT_EQ(text("total_tries"), "7");
  EXPECT_EQ(text("best_time"), "9:10");
  // Four presses pass 102, 103 and 104 and end on the total. It shows a dash for the best time,
  // and its tries are the sum over the levels, here just the 7 of level 101.
  Key(kKeyDown);
  Key(kKeyDown);
  Key(kKeyDown);
  Key(kKeyDown);
  ASSERT_EQ(scores->Selection(), 100);
  EXPECT_EQ(text("best_time"), "-");
  EXPECT_EQ(text("total_tries"), "7");
}

// A board of the cache store as the game server would leave it, made by hand.
void PutBoard(VoidglideGame& game, int level, int timestamp, const std::string& scoresJson) {
  const std::string json = "{\"timestamp\": " + std::to_string(timestamp) + ", \"scores\": " + scoresJson + "}";
  CKeyValues* board = CKeyValues::ParseJson(json.c_str(), json.size());
  ASSERT_NE(board, nullptr);
  CKeyValues* tree = game.Server().CacheStore().Tree();
  // The level's old board goes first, so that the new one does not become a second child with the
  // same key, such as global/101.
  tree->RemovePath(FormatPath("global/%d", level));
  board->SetKey(std::to_string(level).c_str());
  tree->GetOrCreatePath("global")->AddChild(board);
}

TEST_F(MainMenuTest, AHostileBoardShowsItsValidRowsInOrder) {
  StartOnMenu();
  // Of these three entries only the first is valid: the second has a number as its uid, the third
  // a text as its time. The array stays open, so each entry added by the loop begins with a comma.
  std::string scores = R"([{"uid": "first", "name": "%n%s", "time": 8000, "ts": 5},
                          {"uid": 42, "name": "number", "time": 8100},
                          {"uid": "late", "time": "soon"})";
  for (int i = 0; i < 10000; ++i)
    scores += ",{\"uid\": \"p" + std::to_string(i) + "\", \"time\": " + std::to_string(9000 + i) + "}";
  scores += "]";
  PutBoard(*game, 101, 77, scores);
  ScoresState* scores_ = OpenLevelSelection();
  Frames(2);
  EXPECT_EQ(scores_->DisplayedTimestamp(), 77u);
  CEntityUIListView* list = BoardList(scores_);
  ASSERT_NE(list, nullptr);
  const std::vector<std::string> names = RowTexts(list, "panel/name");
  // One valid entry from above and 10000 from the loop. Those have no name, so names[1] is the
  // fallback text.
  ASSERT_EQ(names.size(), 10001u);
  EXPECT_EQ(names[0], "%n%s");
  EXPECT_EQ(names[1], "Anonymous");
  const std::vector<std::string> ranks = RowTexts(list, "panel/rank");
  for (size_t i = 0; i < ranks.size(); i += 997) EXPECT_EQ(ranks[i], std::to_string(i + 1));
  EXPECT_EQ(ranks.back(), "10001");
}

TEST_F(MainMenuTest, ABoardArrivingDuringAPressReleasesItFirst) {
  StartOnMenu();
  PutBoard(*game, 101, 10, R"([{"uid": "a", "time": 8000, "ts": 3}, {"uid": "b", "time": 8100}])");
  ScoresState* scores = OpenLevelSelection();
  Frames(30);  // the rows have come in
  CEntityUIListView* list = BoardList(scores);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(RowTexts(list, "panel/name").size(), 2u);
  // Press the first row's replay button, then a new board arrives.
  CEntity* replay = FindByPath(list->Container()->m_firstChild, "panel/replay/replay");
  ASSERT_NE(replay, nullptr);
  const Vector2 top = replay->GetWorldPosition();
  // From world to window coordinates: the world's origin is the middle of the window, its y points
  // up and 640 units fill the height. In this window x = 568 + top.x and y = 320 - top.y.
  const float x = kWindowWidth / 2.0f + top.x * kWindowHeight / 640.0f,
              y = kWindowHeight / 2.0f - top.y * kWindowHeight / 640.0f;
  game->PointerDown(0, x, y, kWindowWidth, kWindowHeight);
  Frame();
  ASSERT_NE(list->PressedChild(), nullptr) << "the press did not reach a row";
  // The new board takes away the row that is being held down, so the list has to let go of it
  // first; otherwise PressedChild would still name a row that is gone.
  PutBoard(*game, 101, 11, R"([{"uid": "c", "time": 7000}])");
  Frame();
  EXPECT_EQ(list->PressedChild(), nullptr);
  game->PointerUp(0, x, y, kWindowWidth, kWindowHeight);
  Frame();
  EXPECT_EQ(RowTexts(list, "panel/name"), (std::vector<std::string>{"Anonymous"}));
}

TEST_F(MainMenuTest, AReplayFromTheDownloadedRunsStartsTheReplay) {
  StartOnMenu();
  // Another player's run of level 101, downloaded before.
  RunRecording recording;
  for (int i = 0; i <= 60; ++i) recording.AddSample(i / 30.0, 2.0f * i, 0.0f);
  ReplayBlob encoded;
  ASSERT_TRUE(EncodeReplay(recording, Sha1Digest{}, encoded));
  const std::vector<uint8_t>& blob = encoded.bytes;
  // The uid, level and stamp are those of the board row below (runner, 101, 5), so the downloaded
  // run belongs to that row.
  ASSERT_TRUE(ReplayArchive::WriteDownloaded(fileSystem, ReplayArchive::DownloadedEntry("runner", 101, 5), blob));
  PutBoard(*game, 101, 10, R"([{"uid": "runner", "name": "Runner", "time": 8000, "ts": 5}])");
  ScoresState* scores = OpenLevelSelection();
  Frames(30);
  CEntityUIListView* list = BoardList(scores);
  ASSERT_NE(list, nullptr);
  CEntity* replay = FindByPath(list->Container()->m_firstChild, "panel/replay/replay");
  ASSERT_NE(replay, nullptr);
  // The command text names no row; the button passed as its source is what leads to the right one.
  SendCommand(scores, "replay", replay);
  GameplayState* gameplay = game->Gameplay();
  ASSERT_TRUE(FramesUntil([&] { return OnTop(gameplay); }));
  EXPECT_TRUE(gameplay->ReplayMode());
  EXPECT_EQ(gameplay->LevelNumber(), 101);
}

}  // namespace
