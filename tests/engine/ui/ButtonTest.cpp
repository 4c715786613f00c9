#include "engine/ui/EntityButton.h"

#include "engine/animation/PropertyController.h"
#include "engine/events/EventEnable.h"
#include "engine/events/EventScript.h"
#include "engine/events/InputEvents.h"
#include "engine/stage/EntityScene.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

// Remembers the commands that bubble up to it.
class CommandSink : public CEntity {
 public:
  int HandleEvent(CEntity* sender, CEvent* event) override {
    if (const CEventScript* script = ObjectCast<CEventScript>(event)) {
      commands.push_back(script->m_script.CStr());
      senders.push_back(sender);
    }
    return 0;
  }
  std::vector<std::string> commands;
  std::vector<CEntity*> senders;
};

class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    sink = new CommandSink();
    sink->AttachTo(Root());
    button = Button(Panel(sink, {0, 0}), "button", 100, 40);
    button->m_overAnimId = 1;
    button->m_tapAnimId = 2;
    button->m_tapCommand.Set("play");
    over = ChildScene(1);
    tap = ChildScene(2);
  }
  CPropertyController* ChildScene(uint16_t id) {
    CEntityScene* scene = Add<CEntityScene>(button);
    scene->m_id = id;
    scene->m_propertyController = new CPropertyController();
    scene->m_propertyController->m_paused = true;
    return scene->m_propertyController;
  }
  // Where a scene's timeline is running to (-1 while it rests).
  static float Target(const CPropertyController* timeline) {
    return timeline->m_target && !timeline->m_paused ? timeline->m_targetTime : -1.0f;
  }

  CommandSink* sink = nullptr;
  RecordingButton* button = nullptr;
  CPropertyController* over = nullptr;
  CPropertyController* tap = nullptr;
};

TEST_F(ButtonTest, OverAndTapScenesRunToTheirMarkersAndTheTapSendsTheCommand) {
  button->OnTouchBegan(0, 0);
  button->OnTouchEnter();
  EXPECT_EQ(Target(over), 1.0f);  // marker 1 (none authored: the end)
  button->OnTouchExit();
  EXPECT_EQ(Target(over), 0.0f);
  EXPECT_EQ(Target(tap), -1.0f);
  button->OnTouchEnded(0, 0);
  EXPECT_EQ(Target(tap), 1.0f);
  EXPECT_EQ(sink->commands, (std::vector<std::string>{"play"}));
  EXPECT_EQ(sink->senders[0], button);
}

TEST_F(ButtonTest, DisabledButtonsIgnoreInputAndReturnToRest) {
  button->OnTouchEnter();
  CEventEnable disable;
  disable.m_enable = false;
  button->HandleEvent(sink, &disable);
  EXPECT_FALSE(button->m_enabled);
  EXPECT_EQ(Target(over), 0.0f);
  button->OnTouchEnded(0, 0);
  EXPECT_TRUE(sink->commands.empty());
  CEventEnable enable;
  enable.m_enable = true;
  button->HandleEvent(sink, &enable);
  button->OnTouchEnded(0, 0);
  EXPECT_EQ(sink->commands.size(), 1u);
  // An empty command sends nothing.
  button->m_tapCommand.Set("");
  button->OnTouchEnded(0, 0);
  EXPECT_EQ(sink->commands.size(), 1u);
}

}  // namespace
