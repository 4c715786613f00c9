// The smaller screens inside a headless game over the built data folder (the
// screens' templates, art and texts) and the test level: each is opened the
// way a player opens it and driven through the commands its buttons send.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/FrameClock.h"
#include "app/GameWindowListener.h"
#include "core/KeyValues.h"
#include "core/TextFunctions.h"
#include "engine/animation/PropertyController.h"
#include "engine/events/EventScript.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/platform/Gamepad.h"
#include "engine/platform/KeyCodes.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/EntityQueries.h"
#include "engine/scene/UiVariables.h"
#include "engine/sound/MusicPlayer.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/GameClasses.h"
#include "game/GameServices.h"
#include "game/VoidglideGame.h"
#include "game/play/GameplayState.h"
#include "game/screens/InfoState.h"
#include "game/screens/NameState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/SucceededState.h"
#include "platform/HeadlessPlatform.h"
#include "tests/support/FramesUntil.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

// Time runs in frames of a sixtieth of a second here: Frames(30) is half a second of game time,
// Frames(40) about two thirds.
constexpr float kFrameMs = 1000.0f / 60.0f;
// The size of the window in pixels. Start asks the game for the same resolution, and the pointer
// positions below are given in it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// World 8, level 16: the screens' titles show it as 8.16, the template's name and the replay
// archive as 0816.
constexpr int kLevel = 816;

// Gives each test a game of its own over a folder of its own. A test calls Start first, which
// makes the game, then drives it frame by frame; TearDown takes the game down before the members
// it works with.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() / ("vg-screens-" + std::string(info->name()) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "documents");
    fs::create_directories(folder / "cache");
    // The test level beside the built data folder's screens.
    fs::create_directories(folder / "level");
    // Copied rather than read in place, since the rename below must not touch the source data.
    fs::copy(fs::path(VG_PLAY_DATA_PATH) / "templates", folder / "level" / "templates", fs::copy_options::recursive);
    // As a level the built data does not have.
    fs::rename(folder / "level" / "templates" / "level_0101.dat", folder / "level" / "templates" / "level_0816.dat");
    fileSystem.Init((folder / "documents/").c_str(), (folder / "cache/").c_str(), (folder / "temp/").c_str());
    fileSystem.AddResourcePath((folder / "level/").c_str());
    fileSystem.AddResourcePath(VG_DATA_PATH "/");
  }
  void TearDown() override {
    // A test that ends before Start made a game has nothing to shut down.
    if (game) {
      game->Shutdown();
      delete game;
      // The global must not outlive the game it points to.
      g_game = nullptr;
    }
    fileSystem.Shutdown();
    // A failed test leaves its folder, with the game's log in it, to be looked at.
    if (!HasFailure()) fs::remove_all(folder);
  }

  // Starts on the main menu (the intro was seen), or directly on level.
  void Start(int level = 0, bool fullScreenModes = true) {
    game = new VoidglideGame(platform, services, fileSystem,
                             {VG_DATA_PATH "/", (folder / "log.txt").string(), (folder / "key").string()});
    g_game = game;
    platform.SetListener(&listener);
    if (fullScreenModes)
      platform.SetDisplay({{1920, 1080, 4}, {1024, 768, 4}}, {1920, 1080}, {1920, 1040});
    else
      platform.SetDisplay({}, {1920, 1080}, {1920, 1040});
    // Set before Init, so the first state to come up is the menu and not the intro.
    game->Config().SetConfigInt("intro", 1);
    AutomatedRun run;
    // Level 0 means no level: the game then stops at the main menu, which is what the wait below
    // looks for.
    run.level = level;
    game->SetAutomatedRun(std::move(run));
    game->Init("--windowed --res 1024 768");
    // ASSERT_TRUE returns from the function it stands in, so the helpers that use it return void,
    // and a failure here does not by itself end the calling test.
    ASSERT_TRUE(FramesUntil([&] { return OnTop(level ? "game" : "menu"); }));
  }
  // One step of the game: clock, update, draw. The clock moves by the same amount however long the
  // step really took, so animations measured in frames come out the same on a slow machine.
  void Frame() {
    // The background loader works in real time.
    if (game->TransitionRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_frameClock.Advance(kFrameMs);
    ++g_frameCounter;
    game->Update();
    game->DrawFrame(platform, kWidth, kHeight);
  }
  // Steps frames until done holds. The default limit of 3000 frames is 50 seconds of game time, so
  // a screen that never comes up ends in a failed check and not in a hang.
  template <typename Condition>
  bool FramesUntil(Condition done, int limit = 3000) {
    return RunFramesUntil([this] { Frame(); }, done, limit);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A screen counts only once the transition to it has ended, so a wait on OnTop also waits for
  // the loading and fading in between.
  bool OnTop(const char* name) { return game->TopState() == game->FindState(name) && !game->TransitionRunning(); }
  // Hands the command straight to the state, past the pointer and the button's place on the
  // screen; Click is the way through those. The event lives on the stack for this one call. A
  // source matters only to commands that ask which button was pressed, such as "info".
  static void Send(GameState* state, const char* command, CEntity* source = nullptr) {
    CEventScript event;
    event.m_script.Set(command);
    state->OnEvent(source, &event);
  }
  // Sends the command of the main menu's button, then waits for the screen.
  void OpenFromMenu(const char* command, const char* screen) {
    Send(game->FindState("menu"), command);
    ASSERT_TRUE(FramesUntil([&] { return OnTop(screen); })) << screen;
    // A click or a reading of an animation needs the screen at rest, not still unfolding.
    Frames(40);  // opened
  }
  // "close" folds the popup away; the state below is on top again.
  void CloseTo(const char* screen, const char* below) {
    Send(game->FindState(screen), "close");
    ASSERT_TRUE(FramesUntil([&] { return OnTop(below); })) << screen;
  }
  // The cast is unchecked, so screen must name a popup state. Null while the popup has no content,
  // or when the path leads nowhere.
  CEntity* Entity(const char* screen, const char* path) {
    auto* popup = static_cast<PopupState*>(game->FindState(screen));
    return popup->Content() ? FindByPath(popup->Content(), path) : nullptr;
  }
  std::string Text(const char* screen, const char* path) {
    auto* text = ObjectCast<CEntityText>(Entity(screen, path));
    return text && text->m_string.Get() ? text->m_string.Get() : "<none>";
  }
  // 0: at time 0 (off); 1: at its first marker (on); -1: elsewhere.
  int ToggleShown(const char* option) {
    // The switch is an animated scene and its position in time is what the player sees. -2 means
    // there is no such switch, or nothing that animates it.
    auto* scene = ObjectCast<CEntityScene>(Entity("options", ("*/" + std::string(option) + "/*/onoff").c_str()));
    if (!scene || !scene->m_propertyController) return -2;
    const float t = scene->GetNormalizedTime();
    // Compared exactly, so a switch still sliding between its two ends gives -1. Callers let some
    // frames pass after a tap before they ask.
    return t == 0.0f ? 0 : (t == scene->m_propertyController->MarkerTime(1) ? 1 : -1);
  }
  // -1 tells a key that was never stored from a stored 0 or 1.
  int Stored(const char* key) { return game->Server().GetConfigInt(key, -1); }
  // Taps "fullscreen": the window, the stored value and the switch all show on.
  void TapFullscreenExpecting(GameState* options, bool on) {
    Send(options, "fullscreen");
    // Time for the switch to slide to its end; read earlier, ToggleShown would give -1.
    Frames(30);
    EXPECT_EQ(platform.IsFullscreen(), on);
    EXPECT_EQ(Stored("fullscreen"), on ? 1 : 0);
    EXPECT_EQ(ToggleShown("fullscreen"), on ? 1 : 0);
  }
  // A click at a point of the view (the 1024 x 768 window shows 1024 x 768 units around the origin).
  void Click(float x, float y) {
    // The view has its origin in the middle and y pointing up, the window its origin in the top
    // left corner and y pointing down. Click(-200, 168) presses at 512 - 200 = 312, 384 - 168 =
    // 216.
    game->PointerDown(0, kWidth / 2.0f + x, kHeight / 2.0f - y, kWidth, kHeight);
    // A frame between press and release lets the game see the button held before it is let go.
    Frame();
    game->PointerUp(0, kWidth / 2.0f + x, kHeight / 2.0f - y, kWidth, kHeight);
    Frame();
  }
  // Flies the test level's craft into its target; the completed screen is open.
  void Succeed(GameplayState* level) {
    // Needs a game started on the test level. It may be called again after a restart, since it
    // first waits for a new run.
    ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
    // Held near the right edge until the completed screen opens; the failing runs further down
    // hold the left edge instead.
    game->PointerDown(0, 1000, kHeight / 2.0f, kWidth, kHeight);
    ASSERT_TRUE(FramesUntil([&] { return OnTop("succeeded"); }));
    game->PointerUp(0, 1000, kHeight / 2.0f, kWidth, kHeight);
    Frames(40);
  }
  void Type(const std::string& text) {
    // Characters are entered by key-up alone. The loop variable is unsigned so that a byte such as
    // 0xc3 arrives as 195 and not as a negative number.
    for (unsigned char c : text) game->KeyUp(c);
  }

  fs::path folder;
  FileSystem fileSystem;
  HeadlessPlatform platform;
  GameWindowListener listener;
  GameServices services;
  // Made by Start, deleted by TearDown, null before and after. It is handed the file system,
  // platform and services above, which is why it has to go before they are destroyed.
  VoidglideGame* game = nullptr;
};

}  // namespace

// An option never stored counts as on, so the first tap on each must store 0 and the second 1. The
// switch on the screen and, where there is one, the volume have to follow both times.
TEST_F(ScreensTest, EachToggleStoresItsValueAndChangesWhatItControls) {
  Start();
  OpenFromMenu("options", "options");
  GameState* options = game->FindState("options");
  struct Case {
    const char* option;
    // Read anew after each tap. An empty function is false in a condition, which skips the check
    // for options without a volume.
    std::function<float()> effect;  // the volume it controls, or none
  };
  const Case cases[] = {
      {"music", [&] { return services.Music().MusicVolume(); }},
      {"sounds", [&] { return services.Sounds().Volume(); }},
      {"grid", nullptr},
      {"ghosts", nullptr},
      {"best", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Stored(c.option), -1) << c.option;  // absent: on
    EXPECT_EQ(ToggleShown(c.option), 1) << c.option;
    // Off comes first because the absent value showed as on.
    for (const int expected : {0, 1}) {
      Send(options, c.option);
      Frames(30);
      EXPECT_EQ(Stored(c.option), expected) << c.option;
      EXPECT_EQ(ToggleShown(c.option), expected) << c.option;
      if (c.effect) {
        EXPECT_EQ(c.effect(), static_cast<float>(expected)) << c.option;
      }
    }
  }
  // Shown, but no command changes it.
  Send(options, "notifications");
  EXPECT_EQ(Stored("notifications"), -1);
  // A screen reopened shows what is stored.
  Send(options, "ghosts");
  CloseTo("options", "menu");
  OpenFromMenu("options", "options");
  // The loop left every option at 1, so the one tap before closing stored 0 for "ghosts". Music
  // still shows on, which tells a screen that reads the store from one that shows all switches
  // alike.
  EXPECT_EQ(ToggleShown("ghosts"), 0);
  EXPECT_EQ(ToggleShown("music"), 1);
}

// Checks the places of the buttons, which Send passes by. Positions are in view units from the
// middle of the screen.
TEST_F(ScreensTest, EachOptionsButtonClickedWhereItIsDrawnDoesWhatItSays) {
  Start();
  OpenFromMenu("options", "options");
  struct Toggle {
    const char* option;
    float x, y;
  };
  const Toggle toggles[] = {
      {"music", -200, 168}, {"sounds", 200, 168}, {"grid", 200, 80}, {"ghosts", -200, -8}, {"best", 200, -8}};
  for (const Toggle& t : toggles) {
    Click(t.x, t.y);
    // One click on an absent option stores 0. Had the click missed or hit a neighbour, this key
    // would still read -1.
    EXPECT_EQ(Stored(t.option), 0) << t.option;
  }
  Click(-200, 80);  // notices: shown only
  EXPECT_EQ(Stored("notifications"), -1);
  Click(-200, -96);
  // Start listed display modes, so the platform is able to go full screen here.
  EXPECT_TRUE(platform.IsFullscreen());
  Click(-270, -182);
  EXPECT_EQ(platform.OpenedUrls().size(), 1u) << "feedback";
  Click(270, -182);
  // The first click on clear only arms it, and its label turns into the question. Nothing is
  // erased in this test.
  EXPECT_EQ(Text("options", "*/clear/*/label"), "#options_clear_confirm#");
  Click(0, -182);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("credits"); }));
  Frames(40);
  // The close button sits at the same place on both screens: this click closes the credits, the
  // one further down the options.
  Click(0, -258);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("options"); }));
  Frames(40);
  Click(0, -258);
  EXPECT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
}

// Both taps succeed here, since Start lists display modes: on, then off again. The switch that
// fails is the next test's.
TEST_F(ScreensTest, FullScreenFollowsTheWindowEvenWhenTheSwitchFails) {
  Start();
  OpenFromMenu("options", "options");
  GameState* options = game->FindState("options");
  EXPECT_EQ(ToggleShown("fullscreen"), 0);
  TapFullscreenExpecting(options, true);
  TapFullscreenExpecting(options, false);
}

TEST_F(ScreensTest, AFailedSwitchToFullScreenShowsAndStoresAWindow) {
  // Without any display mode the platform stays in its window. The tap must then store 0, not the
  // 1 that was asked for, and the switch must show off.
  Start(0, false);
  OpenFromMenu("options", "options");
  TapFullscreenExpecting(game->FindState("options"), false);
}

// Follows one stored best time through every way to arm and disarm the button. It may vanish only
// when two taps on clear come in a row and in time.
TEST_F(ScreensTest, ClearErasesProgressOnlyOnAConfirmingSecondTap) {
  Start();
  OpenFromMenu("options", "options");
  GameState* options = game->FindState("options");
  game->Server().UserStore().Tree()->SetIntAt("level/101/best_time", 5000);
  Send(options, "clear");
  EXPECT_EQ(game->Server().UserStore().Tree()->GetInt("level/101/best_time"), 5000);
  EXPECT_EQ(Text("options", "*/clear/*/label"), "#options_clear_confirm#");
  // The confirmation runs out: the next tap asks again.
  Frames(static_cast<int>(OptionsState::kClearConfirmSeconds * 60) + 10);
  EXPECT_EQ(Text("options", "*/clear/*/label"), "#options_clear#");
  Send(options, "clear");
  EXPECT_EQ(game->Server().UserStore().Tree()->GetInt("level/101/best_time"), 5000);
  // Another button in between disarms it too.
  Send(options, "grid");
  // Clear was armed by the tap before "grid"; had that lasted, this tap would erase. It only arms
  // again, and the next one confirms.
  Send(options, "clear");
  EXPECT_EQ(game->Server().UserStore().Tree()->GetInt("level/101/best_time"), 5000);
  Send(options, "clear");
  // The entry itself is gone, not set to zero.
  EXPECT_EQ(game->Server().UserStore().Tree()->FindPath("level/101/best_time"), nullptr);
  // Clearing drops the options too: the tap on "grid" above had stored 0, and now the key reads as
  // absent.
  EXPECT_EQ(Stored("grid"), -1);
  EXPECT_EQ(Text("options", "*/clear/*/label"), "#options_clear#");
}

TEST_F(ScreensTest, FeedbackOpensAMailtoLinkWithTheEncodedUserId) {
  struct Case {
    const char* address;
    const char* uid;
    const char* url;  // "" refused
  };
  // The subject and the body are percent-encoded: a space becomes %20, a colon %3a, and the & and
  // = of a user id %26 and %3d, since left as they are they would begin another field of the link.
  // The address is not encoded but checked: one that brings its own query or a line break, or is
  // empty, gives no link at all.
  const Case cases[] = {
      {"team@voidglide.example", "u-17",
       "mailto:team@voidglide.example?subject=Void%20Glide%20Feedback&body=User%20ID%3a%20u-17"},
      {"a.b+c@x.example", "a&b=c d",
       "mailto:a.b+c@x.example?subject=Void%20Glide%20Feedback&body=User%20ID%3a%20a%26b%3dc%20d"},
      {"x@y.example?cc=z@w.example", "u", ""},
      {"x@y.example\nBcc: z", "u", ""},
      {"", "u", ""},
  };
  // A static function, so the table runs before there is a game.
  for (const Case& c : cases) EXPECT_EQ(OptionsState::BuildFeedbackUrl(c.address, c.uid), c.url) << c.address;

  Start();
  OpenFromMenu("options", "options");
  Send(game->FindState("options"), "feedback");
  ASSERT_EQ(platform.OpenedUrls().size(), 1u);
  // rfind from position 0 can match only at the start, so this asks whether the link begins with
  // the default address, used as long as none is configured.
  EXPECT_EQ(platform.OpenedUrls()[0].rfind(std::string("mailto:") + OptionsState::kDefaultFeedbackAddress, 0), 0u);
  // An address from the configuration goes through the same check; the space in this one gets it
  // refused.
  game->Server().SetConfigString(OptionsState::kFeedbackAddressKey, "bad address@x");
  Send(game->FindState("options"), "feedback");
  EXPECT_EQ(platform.OpenedUrls().size(), 1u);  // refused, nothing opened
}

TEST_F(ScreensTest, CreditsOpenFromTheOptionsAndCloseBackToThem) {
  Start();
  OpenFromMenu("options", "options");
  Send(game->FindState("options"), "credits");
  ASSERT_TRUE(FramesUntil([&] { return OnTop("credits"); }));
  // The state could be on top with nothing loaded into it; a line of the credits shows that the
  // content is there.
  EXPECT_NE(Entity("credits", "*/line_1"), nullptr) << "no credits content";
  Frames(40);
  CloseTo("credits", "options");
  CloseTo("options", "menu");
}

TEST_F(ScreensTest, NameEntryKeepsTwentySixAllowedCharacters) {
  Start();
  // Stored before the screen opens, because the entry starts out with the stored name. It is
  // longer than allowed, so the first check finds its first 26 characters, up to the "t" of
  // "than".
  game->Server().UserStore().Tree()->SetStringAt("me/name", "A stored name far longer than twenty-six characters");
  OpenFromMenu("name", "name");
  auto* name = static_cast<NameState*>(game->FindState("name"));
  EXPECT_EQ(name->EditedName(), "A stored name far longer t");
  struct Case {
    const char* what;
    std::string typed;
    std::string expected;
  };
  // The cases build on each other: each starts with the text the one before left. "Ann-Marie [7]"
  // loses three characters to "Ann-Marie " with its space, which is ten, so of the 600 only 16
  // more fit into 26. The two bytes of an accented letter, the brackets < > {, the tab and the
  // line ends are dropped without a trace.
  const Case cases[] = {
      {"escape empties", "\x1b", ""},
      {"backspace on empty", "\x08\x08", ""},
      {"allowed characters", "Ann-Marie [7]", "Ann-Marie [7]"},
      {"backspace", "\x08\x08\x08", "Ann-Marie "},
      {"outside the set", "\xc3\xa9<>\t\r\n{", "Ann-Marie "},
      {"600 characters", std::string(600, 'x'), "Ann-Marie xxxxxxxxxxxxxxxx"},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    Frames(2);
    EXPECT_EQ(name->EditedName(), c.expected) << c.what;
    // The buffer behind the name must hold the same text, so the limit applies to what is kept and
    // not just to what is shown.
    EXPECT_EQ(name->EntryBuffer(), c.expected) << c.what;
    EXPECT_LE(name->EntryBuffer().size(), NameState::kMaxName);
  }
  // The text shows the name with a blinking caret.
  const std::string shown = Text("name", "*/name/*/name");
  // The caret may be in either half of its blink at this frame, so both forms are right.
  EXPECT_TRUE(shown == name->EditedName() || shown == name->EditedName() + "_") << shown;
}

// Runs the four ways out of the screen in one game. Only "ok" and Enter may change the stored
// name.
TEST_F(ScreensTest, OkOrEnterStoresTheNameCancelOrEscapeLeaveItAsItWas) {
  Start();
  struct Case {
    const char* how;
    bool stores;
  };
  const Case cases[] = {{"ok", true}, {"enter", true}, {"cancel", false}, {"escape", false}};
  for (const Case& c : cases) {
    // Set again each round: after "ok" and Enter the store holds "New One", and the cancelling
    // rounds could not tell then whether they had stored anything.
    game->Server().UserStore().Tree()->SetStringAt("me/name", "Old");
    OpenFromMenu("name", "name");
    // The leading \x1b, sent as a character, empties the entry; without it the text would be added
    // to "Old". The escape case below sends kKeyEscape down and up instead, and that closes the
    // screen.
    Type("\x1bNew One");
    Frames(2);
    // Made into a std::string because == on two char pointers would compare addresses.
    if (c.how == std::string("enter") || c.how == std::string("escape")) {
      const int key = c.how == std::string("enter") ? kKeyEnter : kKeyEscape;
      game->KeyDown(key);
      game->KeyUp(key);
    } else {
      // For the two buttons the name of the case is the command itself.
      Send(game->FindState("name"), c.how);
    }
    ASSERT_TRUE(FramesUntil([&] { return OnTop("menu"); })) << c.how;
    EXPECT_STREQ(game->Server().UserStore().Tree()->GetString("me/name"), c.stores ? "New One" : "Old") << c.how;
  }
}

TEST_F(ScreensTest, InfoShowsThePanelOfThePressedButton) {
  Start();
  // The info button of a world station is named after its world.
  CEntity button;
  // The button is passed along as the source of the event, and its name picks the panel: "world7"
  // leads to info_data_world7, info_desc_world7 and so on.
  button.m_name.Set("world7");
  Send(game->FindState("menu"), "info", &button);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("info"); }));
  EXPECT_EQ(Text("info", "*/title"), "EVENT SHORE");
  EXPECT_EQ(Text("info", "*/data"), "#info_data_world7#");
  EXPECT_EQ(Text("info", "*/desc"), "#info_desc_world7#");
  EXPECT_EQ(Text("info", "*/credits"), "#info_credits_world7#");
  auto* picture = ObjectCast<CEntitySprite>(Entity("info", "*/picture"));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetSprite(), nullptr);
  EXPECT_EQ(std::string(picture->GetSprite()->GetName()).rfind("menu_info_world7", 0), 0u);  // at either resolution
  CloseTo("info", "menu");
  // A panel without texts or picture shows its key and no picture.
  button.m_name.Set("nowhere");
  Send(game->FindState("menu"), "info", &button);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("info"); }));
  EXPECT_EQ(Text("info", "*/title"), "#info_name_nowhere#");
  // The same screen showed the picture of world7 a moment ago, so this also checks that a new
  // panel does not keep the old one.
  EXPECT_EQ(ObjectCast<CEntitySprite>(Entity("info", "*/picture"))->GetSprite(), nullptr);
}

// Pauses one level three times and leaves the pause a different way each time. The pointer stays
// down from the first run to the end of the test.
TEST_F(ScreensTest, PauseResumesRestartsKeepingTheAttemptAsAGhostOrLeavesForTheMenu) {
  Start(kLevel);
  GameplayState* level = game->Gameplay();
  ASSERT_TRUE(FramesUntil([&] { return level->RunInProgress(); }));
  game->PointerDown(0, 1000, kHeight / 2.0f, kWidth, kHeight);
  Frames(20);
  // Key-down alone is enough to open the pause.
  game->KeyDown(kKeyEscape);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("pause"); }));
  // Level 816 is split into 816 / 100 = 8 and the remainder 16.
  EXPECT_EQ(Text("pause", "*/title"), "PAUSE (LEVEL: 8.16)");
  Send(game->FindState("pause"), "resume");
  ASSERT_TRUE(FramesUntil([&] { return OnTop("game"); }));
  EXPECT_TRUE(level->RunInProgress());
  Frames(10);
  game->KeyDown(kKeyEscape);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("pause"); }));
  Send(game->FindState("pause"), "restart");
  ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
  // One attempt was given up, one ghost is kept. Resuming before that added none.
  EXPECT_EQ(level->Ghosts().Count(), 1u);
  Frames(10);
  game->KeyDown(kKeyEscape);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("pause"); }));
  Send(game->FindState("pause"), "menu");
  EXPECT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
  game->PointerUp(0, 1000, kHeight / 2.0f, kWidth, kHeight);
}

TEST_F(ScreensTest, FailedScreenOffersRestartAndMenuButNoNext) {
  Start(kLevel);
  GameplayState* level = game->Gameplay();
  // One failed run for each choice, in the same game. "menu" has to be last, as it leaves the
  // level the other rounds fly again.
  for (const char* choice : {"next", "restart", "menu"}) {
    ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); })) << choice;
    // Held near the left edge, the craft fails; the completed runs hold the right edge.
    game->PointerDown(0, 24, kHeight / 2.0f, kWidth, kHeight);
    ASSERT_TRUE(FramesUntil([&] { return OnTop("failed"); })) << choice;
    game->PointerUp(0, 24, kHeight / 2.0f, kWidth, kHeight);
    EXPECT_EQ(Text("failed", "*/title"), "LEVEL 8.16 FAILED");
    if (std::string(choice) == "next") {
      game->FindState("failed")->OnKeyDown(kKeyEnter);  // without "next", Enter tries again
      ASSERT_TRUE(FramesUntil([&] { return OnTop("game"); }));
      // Enter must not go on to the following level, which would be 817.
      EXPECT_EQ(level->LevelNumber(), kLevel);
      continue;
    }
    Send(game->FindState("failed"), choice);
    const char* below = std::string(choice) == "menu" ? "menu" : "game";
    ASSERT_TRUE(FramesUntil([&] { return OnTop(below); })) << choice;
  }
}

// Takes one completed run through the screen: first with no friends board, then with one put into
// the cache while the screen is open. The screen has to pick it up without being opened again.
TEST_F(ScreensTest, SucceededScreenShowsTheRunAndTheFriendsAroundIt) {
  Start(kLevel);
  game->Server().SetFriendIds({"76561198000000001"});
  GameplayState* level = game->Gameplay();
  ASSERT_TRUE(FramesUntil([&] { return level->RunInProgress(); }));
  // Starts before the run ends, so the request for the board is caught whenever the screen makes
  // it.
  LogCapture log;
  game->PointerDown(0, 1000, kHeight / 2.0f, kWidth, kHeight);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("succeeded"); }));
  game->PointerUp(0, 1000, kHeight / 2.0f, kWidth, kHeight);
  // Nothing cached: the screen asks for the friends board.
  EXPECT_TRUE(FramesUntil([&] { return log.CountContaining("/friends/1/816.json") > 0; }, 120)) << log.All();
  // The length of the flight is not fixed, so the expected texts are built from the time the level
  // recorded.
  const int32_t time = level->LastSuccess().timeMs;
  EXPECT_EQ(Text("succeeded", "*/title"), "LEVEL 8.16 COMPLETED");
  EXPECT_EQ(Text("succeeded", "*/earth/info/time/time"), "Time: " + FormatRunTime(time));
  EXPECT_EQ(Text("succeeded", "*/earth/info/best/best"), "Best Time: " + FormatRunTime(time));
  // No board is known yet, so there is no rank to show.
  EXPECT_EQ(Text("succeeded", "*/earth/info/rank/rank"), "Friends Rank: ?");
  EXPECT_EQ(Text("succeeded", "*/earth/info/tries/tries"), "Tries: 1");
  EXPECT_EQ(Text("succeeded", "*/earth/info/succeeded/succeeded"), "Succeeded: 1");
  auto* mark = ObjectCast<CEntityScene>(Entity("succeeded", "*/earth/new"));
  ASSERT_NE(mark, nullptr);
  Frames(40);
  // The mark rests at time 0 and plays only for a new best.
  EXPECT_GT(mark->GetNormalizedTime(), 0.0f) << "a first success is a new best";
  // The earth stands where the level draws the craft: its offset from the
  // level's camera, in the camera's units (the screen's camera is at the origin, scale 1).
  auto* camera = ObjectCast<CEntityPlacable>(level->GetCamera());
  auto* earth = ObjectCast<CEntityPlacable>(Entity("succeeded", "*/earth"));
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(earth, nullptr);
  auto* craft = ObjectCast<CEntityPlacable>(level->Craft());
  ASSERT_NE(craft, nullptr);
  // Away from the screen's centre (until the level's next step puts it back).
  craft->SetPosition(craft->GetPosition() + Vector2{120.0f, -60.0f});
  // Updates the screen alone. A whole frame would also step the level, which puts the craft back
  // where it was.
  game->FindState("succeeded")->Update();
  const Vector2 offset = craft->GetWorldPosition() - camera->GetPosition();
  // Makes sure the craft really is off the centre; otherwise the two checks below could pass with
  // everything at zero.
  EXPECT_GT(offset.x, 60.0f);
  // With a camera scale of 2, an offset of 120 would put the earth at 60.
  EXPECT_NEAR(earth->GetPosition().x, offset.x / camera->GetScale().x, 0.01f);
  EXPECT_NEAR(earth->GetPosition().y, offset.y / camera->GetScale().y, 0.01f);
  // A friends board arrives: the rows around the run, the own one lit.
  CKeyValues* board = game->Server().CacheStore().Tree()->GetOrCreatePath("friends/816");
  CKeyValues* parsed = CKeyValues::ParseJson(
      R"({"timestamp": 9, "scores": [{"name": "Ann", "time": 1, "uid": "a"}, {"name": "Bo", "time": 999999, "uid": "b"}]})",
      100);
  ASSERT_NE(parsed, nullptr);
  // The scores move under the cached node, which the store's tree keeps. What is left of parsed
  // belongs to the test and is destroyed next.
  CKeyValues::TakeChildren(parsed, board);
  CKeyValues::Destroy(parsed);
  Frames(2);
  // Ann's 1 ms is faster than any flight here and Bo's 999999 ms slower, so the own run falls
  // between them. No name was entered, hence "Anonymous" in its row.
  EXPECT_EQ(Text("succeeded", "*/earth/info/rank/rank"), "Friends Rank: 2");
  EXPECT_EQ(Text("succeeded", "*/earth/info/1/1"), "1. Ann - " + FormatRunTime(1));
  EXPECT_EQ(Text("succeeded", "*/earth/info/2/2"), "2. Anonymous - " + FormatRunTime(time));
  EXPECT_EQ(Text("succeeded", "*/earth/info/3/3"), "3. Bo - " + FormatRunTime(999999));
  // Three rows in all; the fourth must be blank, not left with an earlier or default text.
  EXPECT_EQ(Text("succeeded", "*/earth/info/4/4"), "");
  Frames(30);
  // A row is lit when the animation of its colour has left time 0, so some frames must pass after
  // the board arrives.
  auto lit = [&](const char* row) {
    auto* color = ObjectCast<CEntityScene>(Entity("succeeded", row));
    return color && color->GetNormalizedTime() > 0.0f;
  };
  EXPECT_FALSE(lit("*/earth/info/1/color"));
  EXPECT_TRUE(lit("*/earth/info/2/color"));
  Send(game->FindState("succeeded"), "menu");
  EXPECT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
}

// The buttons are clicked where the screens draw them.
TEST_F(ScreensTest, TheCompletedScreensRestartFliesTheLevelAgainAndNextGoesOn) {
  Start(kLevel);
  GameplayState* level = game->Gameplay();
  Succeed(level);
  Click(-250, -250);  // restart
  ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
  EXPECT_EQ(level->LevelNumber(), kLevel);
  // The level is flown by the player again, and its clock near zero shows a new run rather than
  // the finished one.
  EXPECT_FALSE(level->ReplayMode());
  EXPECT_LT(level->RunTime(), 1.0f);
  Succeed(level);
  Click(250, -250);  // next: the test level has no follower, the number tells
  EXPECT_TRUE(FramesUntil([&] { return OnTop("game") && level->LevelNumber() == kLevel + 1; }));
}

// One gameplay state serves both for flying and for watching. The replay comes from a run flown in
// the same test, so Succeed has to come first.
TEST_F(ScreensTest, TheReplayScreenWatchesTheRunAgainOrLeavesForTheMenu) {
  Start(kLevel);
  GameplayState* level = game->Gameplay();
  Succeed(level);
  Click(0, -250);  // menu
  ASSERT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
  // The stored best, watched as the level selection's replay buttons start it.
  std::vector<uint8_t> blob;
  // Completing the level wrote the run into the archive, under the level's number in four digits.
  ASSERT_TRUE(fileSystem.ReadFromArchive(FolderDocuments, "replays.dat", "0816", blob, 1 << 20));
  // StartReplay readies the level with the recorded run; only the push after it brings the level
  // on screen.
  ASSERT_TRUE(level->StartReplay(kLevel, blob, "REPLAY"));
  game->StatePush(level, true, true);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("replay"); }));
  Frames(40);
  Click(-125, -138);  // watch again
  ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
  EXPECT_TRUE(level->ReplayMode()) << "watch again is a replay, not a run of the player";
  // The end of a replay leads to this screen, not to the completed one. The second showing works
  // without the blob being handed in again.
  ASSERT_TRUE(FramesUntil([&] { return OnTop("replay"); }));
  Frames(40);
  Click(125, -138);  // menu
  EXPECT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
}

// Both functions are static and work on a parsed board alone, so no game is started. The own run
// is not taken from the board but put into it by its time.
TEST(SucceededBoardTest, RowsAroundTheOwnRunWithoutTheServersCopyOfIt) {
  struct Case {
    const char* what;
    const char* scores;
    int32_t time;
    std::vector<std::string> rows;  // "*" marks the own row
    int rank;
  };
  // Times read as minutes, seconds and hundredths: 61500 ms is 1:01:50, while 4000 ms is 4:00 with
  // no minutes. With five faster entries the own run is sixth, and two rows on either side give
  // four to eight. An entry with the own uid is left out, as the run is already there. On an equal
  // time the own row goes first.
  const Case cases[] = {
      {"first of none", "[]", 61500, {"*1. Me - 1:01:50"}, 1},
      {"first",
       R"([{"name":"A","time":70000},{"name":"B","time":80000}])",
       61500,
       {"*1. Me - 1:01:50", "2. A - 1:10:00", "3. B - 1:20:00"},
       1},
      {"sixth sees four to eight",
       R"([{"name":"A","time":1000},{"name":"B","time":2000},{"name":"C","time":3000},{"name":"D","time":4000},
           {"name":"E","time":5000},{"name":"F","time":7000},{"name":"G","time":8000},{"name":"H","time":9000}])",
       6000,
       {"4. D - 4:00", "5. E - 5:00", "*6. Me - 6:00", "7. F - 7:00", "8. G - 8:00"},
       6},
      {"the same run on the board once",
       R"([{"name":"A","time":1000},{"name":"Me","time":6000,"uid":"me"},{"name":"C","time":9000}])",
       6000,
       {"1. A - 1:00", "*2. Me - 6:00", "3. C - 9:00"},
       2},
      {"an equal time of another player comes after",
       R"([{"name":"","time":6000,"uid":"x"}])",
       6000,
       {"*1. Me - 6:00", "2. Anonymous - 6:00"},
       1},
  };
  for (const Case& c : cases) {
    // The rank is asked of the whole board, the rows of its list of scores, so the list is wrapped
    // as a board would hold it.
    const std::string json = std::string(R"({"scores": )") + c.scores + "}";
    CKeyValues* board = CKeyValues::ParseJson(json.c_str(), json.size());
    ASSERT_NE(board, nullptr) << c.what;
    std::vector<std::string> shown;
    for (const SucceededState::BoardRow& row :
         SucceededState::BoardRows(board->FindChild("scores"), "Me", "me", c.time))
      shown.push_back((row.own ? "*" : "") + row.text);
    EXPECT_EQ(shown, c.rows) << c.what;
    // Only faster entries push the rank down. The server's copy of the own run has the same time,
    // so it does not count, though no uid is passed.
    EXPECT_EQ(SucceededState::FriendsRank(board, c.time), c.rank) << c.what;
    CKeyValues::Destroy(board);
  }
  // Without a board there is no rank, which is not the same as being first on an empty one.
  EXPECT_EQ(SucceededState::FriendsRank(nullptr, 1000), -1);
}

TEST_F(ScreensTest, OnTheFailedScreenThePadsAIsNoChoiceYRestartsAndBLeaves) {
  Start(kLevel);
  GameplayState* level = game->Gameplay();
  auto press = [&](uint16_t button) {
    // The pad waits a moment after the last handled input (a real-time pause).
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    GamepadReading reading;
    reading.buttons = button;
    // The button is down for three frames, then the pad stays connected with nothing pressed,
    // which is the release.
    platform.ConnectPad(0, reading);
    Frames(3);
    platform.ConnectPad(0, GamepadReading{});
    Frames(3);
  };
  auto fail = [&] {
    ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
    game->PointerDown(0, 24, kHeight / 2.0f, kWidth, kHeight);
    ASSERT_TRUE(FramesUntil([&] { return OnTop("failed"); }));
    game->PointerUp(0, 24, kHeight / 2.0f, kWidth, kHeight);
    // A pad at rest is connected before the first press, so the press is a change the game can
    // see.
    platform.ConnectPad(0, GamepadReading{});
    Frames(40);
  };
  fail();
  press(kPadABit);
  // Showing that nothing happens takes time: within this second a wrongly started change of screen
  // would make OnTop false.
  Frames(60);
  EXPECT_TRUE(OnTop("failed")) << "A offers no next level after a failure";
  press(kPadYBit);
  ASSERT_TRUE(FramesUntil([&] { return OnTop("game") && level->RunInProgress(); }));
  // Y has left the failed screen, so B needs another failed run.
  fail();
  press(kPadBBit);
  EXPECT_TRUE(FramesUntil([&] { return OnTop("menu"); }));
}
