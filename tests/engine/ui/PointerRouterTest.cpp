#include "engine/ui/PointerRouter.h"

#include "engine/events/InputEvents.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/ui/EntityUIAction.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

class PointerRouterTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The tests give positions in UI space.
    router.SetViewToUi(Matrix3::Identity());
  }
  void Rebuild() { router.Rebuild(Root()); }

  PointerRouter router;
};

using Calls = std::vector<std::string>;

TEST_F(PointerRouterTest, TheHigherLayerTakesThePressAndDisabledButtonsAreSkipped) {
  RecordingButton* low = Button(Panel(nullptr, {0, 0}, 1), "low", 100, 100);
  RecordingButton* high = Button(Panel(nullptr, {10, 0}, 5), "high", 100, 100);
  Rebuild();
  EXPECT_TRUE(router.PointerDown(0, 0));
  EXPECT_EQ(router.Focus(), high);
  EXPECT_EQ(calls, (Calls{"high:began", "high:enter"}));
  EXPECT_TRUE(router.PointerUp(0, 0));
  EXPECT_EQ(calls, (Calls{"high:began", "high:enter", "high:exit", "high:ended"}));

  calls.clear();
  high->m_enabled = false;
  EXPECT_TRUE(router.PointerDown(0, 0));
  EXPECT_EQ(router.Focus(), low);
  // Outside both: nothing takes the pointer, and the up reports that.
  router.PointerCancel();
  calls.clear();
  EXPECT_FALSE(router.PointerDown(500, 500));
  EXPECT_FALSE(router.PointerUp(500, 500));
  EXPECT_TRUE(calls.empty());
}

TEST_F(PointerRouterTest, DraggingOntoAnotherButtonMovesThePress) {
  RecordingButton* a = Button(Panel(nullptr, {-100, 0}), "a", 80, 80);
  Button(Panel(nullptr, {100, 0}), "b", 80, 80);
  Rebuild();
  router.PointerDown(-100, 0);
  router.PointerMove(true, -95, 0);
  router.PointerMove(true, 100, 0);
  EXPECT_EQ(calls, (Calls{"a:began", "a:enter", "a:moved", "a:exit", "a:cancelled", "b:began", "b:enter"}));
  router.PointerUp(100, 0);

  // With m_keepFocus the first button keeps every move.
  calls.clear();
  a->m_keepFocus = true;
  router.PointerDown(-100, 0);
  router.PointerMove(true, 100, 0);
  router.PointerMove(true, 300, 0);
  EXPECT_EQ(calls, (Calls{"a:began", "a:enter", "a:moved", "a:moved"}));
  EXPECT_EQ(router.Focus(), a);
}

TEST_F(PointerRouterTest, HoverEntersAndExits) {
  Button(Panel(nullptr, {0, 0}), "a", 80, 80);
  Rebuild();
  router.PointerMove(false, 0, 0);
  router.PointerMove(false, 5, 5);
  router.PointerMove(false, 200, 0);
  EXPECT_EQ(calls, (Calls{"a:enter", "a:exit"}));
  EXPECT_FALSE(router.Pressed());
}

TEST_F(PointerRouterTest, HiddenPanelsTakeNoInput) {
  CEntityRenderable* panel = Panel(nullptr, {0, 0});
  Button(Add<CEntityPlacable>(panel), "a", 80, 80);
  panel->m_visible = false;
  Rebuild();
  EXPECT_EQ(router.EntityCount(), 0u);
  EXPECT_FALSE(router.PointerDown(0, 0));
  panel->m_visible = true;
  Rebuild();
  EXPECT_TRUE(router.PointerDown(0, 0));
}

TEST_F(PointerRouterTest, ButtonHitAreas) {
  CEntityRenderable* parent = Panel(nullptr, {100, 50});
  parent->m_scale = {2, 2};
  RecordingButton* rect = Button(parent, "rect", 40, 20);
  RecordingButton* ellipse = Button(parent, "ellipse", 40, 20, CEntityButton::kElipse);
  struct Case {
    Vector2 world;
    bool inRect;
    bool inEllipse;
  };
  // The parent doubles the local box of +-20 x +-10 around (100, 50).
  const Case cases[] = {
      {{100, 50}, true, true},  {{139, 50}, true, true},   {{100, 69}, true, true},
      {{138, 68}, true, false}, {{141, 50}, false, false}, {{100, 71}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
    EXPECT_EQ(rect->HitTest(c.world), c.inRect);
    EXPECT_EQ(ellipse->HitTest(c.world), c.inEllipse);
  }
  // Fully transparent buttons take nothing.
  parent->m_color.a = 0.0f;
  EXPECT_FALSE(rect->HitTest({100, 50}));
}

TEST_F(PointerRouterTest, AFocusWhoseEntityIsDestroyedIsDropped) {
  CEntityRenderable* panel = Panel(nullptr, {0, 0});
  RecordingButton* a = Button(panel, "a", 80, 80);
  Rebuild();
  router.PointerDown(0, 0);
  ASSERT_EQ(router.Focus(), a);
  panel->Detach();
  delete panel;
  calls.clear();
  Rebuild();
  EXPECT_EQ(router.Focus(), nullptr);
  router.PointerMove(true, 1, 1);
  EXPECT_FALSE(router.PointerUp(1, 1));
  EXPECT_TRUE(calls.empty());
}

// Receives what the UI actions send.
class EventSink : public CEntity {
 public:
  int HandleEvent(CEntity* sender, CEvent* event) override {
    received.push_back(event);
    senders.push_back(sender);
    return 0;
  }
  std::vector<CEvent*> received;
  std::vector<CEntity*> senders;
};

TEST_F(PointerRouterTest, UiActionsMatchTheirGestureExactly) {
  auto* sink = new EventSink();
  sink->AttachTo(Root());
  CEntityUI* ui = Add<CEntityUI>(Root());
  struct Row {
    int gesture;
    bool skip;
  };
  const Row rows[] = {{CEntityUIAction::kEnter, false},
                      {CEntityUIAction::kTap, true},
                      {CEntityUIAction::kPinch, true},
                      {CEntityUIAction::kTouch, true}};
  std::vector<CEntityUIAction*> actions;
  for (const Row& row : rows) {
    CEntityUIAction* action = Add<CEntityUIAction>(ui);
    action->m_gesture = row.gesture;
    action->m_skip = row.skip;
    action->m_entity = sink;
    action->m_event = new CEvent();
    actions.push_back(action);
  }
  ui->OnTouchBegan(0, 0);  // no gesture answers to a began touch
  EXPECT_TRUE(sink->received.empty());
  ui->OnTouchEnter();
  ui->OnTouchEnded(0, 0);
  ui->OnTouchMoved(true, 0, 0);
  ASSERT_EQ(sink->received.size(), 3u);
  EXPECT_EQ(sink->received[0], actions[0]->m_event);
  EXPECT_EQ(sink->received[1], actions[1]->m_event);
  EXPECT_EQ(sink->received[2], actions[3]->m_event);
  EXPECT_EQ(sink->senders[0], actions[0]);

  // Without a receiver an action does nothing, and the event goes on to the next one.
  actions[1]->m_entity = nullptr;
  sink->received.clear();
  ui->OnTouchEnded(0, 0);
  EXPECT_TRUE(sink->received.empty());
}

}  // namespace
