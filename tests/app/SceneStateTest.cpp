#include "app/SceneState.h"

#include <gtest/gtest.h>

#include <memory>

#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/ResourceTemplateSource.h"
#include "app/SceneTemplateSource.h"
#include "app/StateTransition.h"
#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/Event.h"
#include "engine/events/EventClasses.h"
#include "engine/events/EventScript.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/resources/ResourceLoaders.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/StageClasses.h"
#include "engine/ui/EntityButton.h"
#include "engine/ui/UiClasses.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"

namespace {

// Templates built in code: "panel" is a renderable at (100, 50) holding an
// 80 x 40 button whose tap command is "play". Counts every call by kind.
class CodeTemplates : public SceneTemplateSource {
 public:
  void Load(const char* name) override { ++counts[std::string("load ") + name]; }
  void Unload(const char* name) override { --counts[std::string("load ") + name]; }
  void Upload(const char* name) override { ++counts[std::string("upload ") + name]; }
  void Unupload(const char* name) override { --counts[std::string("upload ") + name]; }
  CEntity* Instantiate(const char* name) override {
    if (std::string(name) != "panel") return nullptr;
    auto* panel = new CEntityRenderable();
    panel->m_position = {100, 50};
    auto* button = new CEntityButton();
    button->m_width = 80;
    button->m_height = 40;
    button->m_tapCommand.Set("play");
    button->AttachTo(panel);
    return panel;
  }
  std::map<std::string, int> counts;
};

// Remembers the commands that reach it.
class CommandState : public SceneState {
 public:
  using SceneState::SceneState;
  int OnCommand(CEntity* source, CEvent* event) override {
    const CEventScript* script = ObjectCast<CEventScript>(event);
    commands.push_back(script ? script->m_script.CStr() : "(not a script event)");
    sources.push_back(source);
    return 0;
  }
  std::vector<std::string> commands;
  std::vector<CEntity*> sources;
};

class SceneStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(),
                            SceneClassProviders(), AnimationClassProviders(), StageClassProviders(),
                            ShapeClassProviders(), UiClassProviders()});
    game.Init("");
    game.SetTransition(std::make_unique<StateTransition>(game));
    g_game = &game;
  }
  void TearDown() override {
    game.Shutdown();
    g_game = nullptr;
  }

  CodeTemplates templates;
  Game game;
};

TEST_F(SceneStateTest, EnterShowsTheTemplateAndLeaveBalancesItsCounts) {
  auto* state = new CommandState("panel", &templates);
  game.RegisterState("popup", state);
  game.StatePush(state, false, false);
  game.Update();
  ASSERT_NE(state->Instance(), nullptr);
  EXPECT_EQ(state->Instance()->m_parent, &state->Root());
  EXPECT_EQ(templates.counts["load panel"], 2);  // Load before the push, then OnEnter
  EXPECT_EQ(templates.counts["upload panel"], 1);
  game.StatePop(false, false);
  game.Update();
  EXPECT_EQ(state->Instance(), nullptr);
  EXPECT_EQ(templates.counts["load panel"], 0);
  EXPECT_EQ(templates.counts["upload panel"], 0);

  // A missing template shows nothing and still balances.
  auto* missing = new CommandState("nothing", &templates);
  game.RegisterState("missing", missing);
  game.StatePush(missing, false, false);
  game.Update();
  EXPECT_EQ(missing->Instance(), nullptr);
  game.StatePop(false, false);
  game.Update();
  EXPECT_EQ(templates.counts["load nothing"], 0);
}

TEST_F(SceneStateTest, APressOnAButtonReachesTheStateAsItsCommand) {
  auto* state = new CommandState("panel", &templates);
  game.RegisterState("popup", state);
  game.StatePush(state, false, false);
  game.Update();
  // A 1136 x 640 window shows UI space one unit per pixel, centred: the button
  // at (100, 50) is at pixel (668, 270).
  game.PointerDown(0, 670.0f, 272.0f, 1136, 640);
  game.PointerUp(0, 670.0f, 272.0f, 1136, 640);
  ASSERT_EQ(state->commands.size(), 1u);
  EXPECT_EQ(state->commands[0], "play");
  EXPECT_EQ(state->sources[0], state->Instance()->m_firstChild);
  // A press outside and a press while a transition locks the input send nothing.
  game.PointerDown(0, 10.0f, 10.0f, 1136, 640);
  game.PointerUp(0, 10.0f, 10.0f, 1136, 640);
  game.LockInput();
  game.PointerDown(0, 670.0f, 272.0f, 1136, 640);
  game.PointerUp(0, 670.0f, 272.0f, 1136, 640);
  game.UnlockInput();
  EXPECT_EQ(state->commands.size(), 1u);
}

TEST_F(SceneStateTest, APressReachesTheStateFromATemplateInTheDataFolder) {
  TempFolder data;
  FileSystem files;
  files.AddResourcePath(data.Path().c_str());
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.SetFileSystem(&files);
  registry.Start();
  data.Write("templates/menu_test.dat",
             "\"0\" = { \"className\" = \"CEntityRenderable\" \"m_uid\" = \"1\" \"m_position\" = \"100;50\" }\n"
             "\"1\" = { \"className\" = \"CEntityButton\" \"m_parent\" = \"0\" \"m_width\" = \"80\""
             " \"m_height\" = \"40\" \"m_tapCommand\" = \"play\" }\n");
  LoadTemplateFile("templates/menu_test.dat");
  {
    ResourceTemplateSource source;
    auto* state = new CommandState("menu_test", &source);
    game.RegisterState("menu", state);
    game.StatePush(state, false, false);
    game.Update();
    ASSERT_NE(state->Instance(), nullptr);
    EXPECT_STREQ(state->Instance()->m_templateName.CStr(), "menu_test");
    game.PointerDown(0, 670.0f, 272.0f, 1136, 640);
    game.PointerUp(0, 670.0f, 272.0f, 1136, 640);
    EXPECT_EQ(state->commands, (std::vector<std::string>{"play"}));
    game.Shutdown();
  }
  registry.Shutdown();
  registry.SetFileSystem(nullptr);
  files.Shutdown();
}

// A template holding a camera at (500, 0) for the lowest screen.
class CameraTemplates : public CodeTemplates {
 public:
  CEntity* Instantiate(const char* name) override {
    if (std::string(name) != "world") return CodeTemplates::Instantiate(name);
    auto* scene = new CEntityRenderable();
    auto* camera = new CEntityCamera();
    camera->m_position = {500, 0};
    camera->AttachTo(scene);
    return scene;
  }
};

class PopupState : public CommandState {
 public:
  using CommandState::CommandState;
  bool IsOpaque() override { return false; }
};

// The centre of the world rectangle a slot shows.
Vector2 SlotCentre(const RenderContext& context, int slot) {
  float centre[4];
  context.slots[slot].view.TransformPoint(0.0f, 0.0f, 0.0f, centre);
  return {centre[0], centre[1]};
}

TEST_F(SceneStateTest, EveryScreenIsSeenThroughItsOwnCamera) {
  CameraTemplates cameraTemplates;
  auto* world = new CommandState("world", &cameraTemplates);
  auto* popup = new PopupState("panel", &cameraTemplates);
  game.RegisterState("world", world);
  game.RegisterState("popup", popup);
  game.StatePush(world, false, false);
  game.Update();
  game.StatePush(popup, false, false);
  game.Update();
  RenderContext context;
  game.Render(&context, 0, 1136, 640);
  EXPECT_EQ(SlotCentre(context, 1), (Vector2{500, 0}));
  for (int slot : {2, 10, 11}) EXPECT_EQ(SlotCentre(context, slot), (Vector2{0, 0})) << slot;
  EXPECT_EQ(context.viewWidth, 1136);
  EXPECT_EQ(context.viewHeight, 640);
  // The popup's pointer mapping uses its own camera: its button is hit where it is drawn.
  game.PointerDown(0, 670.0f, 272.0f, 1136, 640);
  game.PointerUp(0, 670.0f, 272.0f, 1136, 640);
  EXPECT_EQ(popup->commands, (std::vector<std::string>{"play"}));
  game.Shutdown();  // before the templates go
}

}  // namespace
