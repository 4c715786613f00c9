#include "engine/ui/EntityUIListView.h"

#include "engine/render/DrawContext.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/RenderList.h"
#include "engine/stage/EntityScene.h"
#include "engine/stage/EntitySceneUI.h"
#include "engine/ui/PointerRouter.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// A vertical list of 200 x 100 centred on the origin, with its container.
class ListViewTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    list = Add<CEntityUIListView>(Add<CEntityPlacable>(nullptr));
    list->m_width = 200;
    list->m_height = 100;
    list->m_axis = CEntityUIListView::kVertical;
    container = Add<CEntityPlacable>(list);
    router.SetViewToUi(Matrix3::Identity());
  }
  // An item placed by hand (container space) holding a 200 x 50 button.
  RecordingButton* ButtonItem(const char* name, Vector2 position) {
    CEntityPlacable* item = Add<CEntityPlacable>(container);
    item->m_position = position;
    return Button(item, name, 200, 50);
  }
  // An item the layout places: a sized scene.
  CEntitySceneUI* SizedItem(float width, float height) {
    CEntitySceneUI* item = Add<CEntitySceneUI>(container);
    item->m_width = width;
    item->m_height = height;
    return item;
  }

  CEntityUIListView* list = nullptr;
  CEntityPlacable* container = nullptr;
  PointerRouter router;
};

TEST_F(ListViewTest, AShortPressTapsTheItemAndALongMoveCancelsIt) {
  list->Update(1.0f / 60.0f);      // the container rests at (-100, 50)
  ButtonItem("item", {100, -25});  // world (0, 25)
  router.Rebuild(Root());
  ASSERT_EQ(router.EntityCount(), 1u);  // the list, not its items
  EXPECT_TRUE(router.PointerDown(0, 25));
  router.PointerMove(true, 3, 30);
  router.PointerUp(3, 30);
  EXPECT_EQ(calls, (Calls{"item:began", "item:enter", "item:moved", "item:exit", "item:ended"}));

  calls.clear();
  router.PointerDown(0, 25);
  router.PointerMove(true, 0, 36);  // 11 units from the press: a drag
  router.PointerMove(true, 0, 40);
  router.PointerUp(0, 40);
  EXPECT_EQ(calls, (Calls{"item:began", "item:enter", "item:cancelled"}));
  EXPECT_EQ(list->PressedChild(), nullptr);
}

TEST_F(ListViewTest, ClearingItemsReleasesThePressedItem) {
  list->Update(1.0f / 60.0f);
  ButtonItem("item", {100, -25});
  list->OnTouchBegan(0, 25);
  ASSERT_NE(list->PressedChild(), nullptr);
  list->ClearItems();
  EXPECT_EQ(list->PressedChild(), nullptr);
  EXPECT_EQ(container->m_firstChild, nullptr);
  calls.clear();
  list->OnTouchMoved(true, 0, 26);
  list->OnTouchEnded(0, 26);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(container->m_position, (Vector2{-100, 50}));
}

TEST_F(ListViewTest, ShortContentRestsAtTheTop) {
  SizedItem(200, 30);
  list->m_layoutChildren = true;
  list->Update(1.0f / 60.0f);
  list->ScrollBy(0, 40);
  EXPECT_EQ(container->m_position, (Vector2{-100, 50}));
  list->ScrollBy(0, -40);
  EXPECT_EQ(container->m_position, (Vector2{-100, 50}));
}

TEST_F(ListViewTest, LayoutStacksItemsAndHidesThoseOutside) {
  std::vector<CEntitySceneUI*> items;
  for (int i = 0; i < 5; ++i) items.push_back(SizedItem(200, 40.5f));
  list->m_layoutChildren = true;
  list->Update(1.0f / 60.0f);
  // The running offset is truncated after each item: -40, -80, -120, -160, -200.
  EXPECT_EQ(items[0]->m_position, (Vector2{100, -20.25f}));
  EXPECT_EQ(items[1]->m_position, (Vector2{100, -60.25f}));
  EXPECT_FLOAT_EQ(list->ContentLength(), 200.0f);
  auto visible = [](const CEntitySceneUI* item) { return item->m_visible; };
  EXPECT_TRUE(visible(items[0]));
  EXPECT_TRUE(visible(items[2]));  // straddles the bottom edge
  EXPECT_FALSE(visible(items[3]));
  // Scrolling is clamped to the content: at most 200 - 50 = 150.
  list->ScrollBy(0, 1000);
  EXPECT_EQ(container->m_position, (Vector2{-100, 150}));
  list->Update(1.0f / 60.0f);
  EXPECT_FALSE(visible(items[0]));
  EXPECT_TRUE(visible(items[4]));
}

TEST_F(ListViewTest, DragScrollsAndCoastsToAStop) {
  for (int i = 0; i < 5; ++i) SizedItem(200, 40);
  list->m_layoutChildren = true;
  const float dt = 1.0f / 60.0f;
  list->Update(dt);
  list->OnTouchBegan(0, 0);
  list->OnTouchMoved(true, 0, 4);
  EXPECT_EQ(container->m_position.y, 54.0f);
  EXPECT_FLOAT_EQ(list->Velocity(), 4.0f / dt);
  list->OnTouchEnded(0, 4);
  // 240 units per second decaying by 512 per second: the coast ends within half a second.
  float last = container->m_position.y;
  for (int frame = 0; frame < 30; ++frame) {
    list->Update(dt);
    EXPECT_GE(container->m_position.y, last);
    last = container->m_position.y;
  }
  EXPECT_EQ(list->Velocity(), 0.0f);
  EXPECT_GT(last, 54.0f);
  EXPECT_LE(last, 150.0f);
}

using ListClipTest = UiTest;

TEST_F(ListClipTest, ScissoredListsClipTheirSlotAndDrawItsItems) {
  CEntityUIListView* list = Add<CEntityUIListView>(Panel(nullptr, {100, 50}));
  list->m_width = 200;
  list->m_height = 100;
  list->m_renderTarget = 3;
  list->m_scissors = true;
  CEntityScene* container = Add<CEntityScene>(list);
  RenderContext context;
  RenderList queued;
  list->Render(queued, Rect{{-1000, -1000}, {1000, 1000}}, DrawContext{nullptr, &context, 1});
  EXPECT_EQ(context.slots[3].clipEnabled, 1);
  EXPECT_EQ(context.slots[3].clip.x0, 0);
  EXPECT_EQ(context.slots[3].clip.y0, 0);
  EXPECT_EQ(context.slots[3].clip.x1, 200);
  EXPECT_EQ(context.slots[3].clip.y1, 100);
  ASSERT_EQ(queued.Count(), 1u);
  EXPECT_EQ(queued[0].entity, container);
  EXPECT_EQ(queued[0].Slot(), 3);
}

}  // namespace
