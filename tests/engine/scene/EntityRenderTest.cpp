#include <gtest/gtest.h>

#include <vector>

#include "core/reflection/ClassDescriptor.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/EntityBounds.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/RenderList.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

// A renderable that records its draws.
class DrawRecorder : public CEntityRenderable {
 public:
  void Draw(const Rect&, const DrawContext& draw) override { drawn->push_back({this, draw.slot}); }
  struct Draw_ {
    CEntity* entity;
    uint16_t target;
  };
  std::vector<Draw_>* drawn = nullptr;
};

class EntityRenderTest : public SceneTest {
 protected:
  DrawRecorder* AddDrawn(CEntity* parent, int layer) {
    auto* e = new DrawRecorder();
    e->drawn = &drawn;
    e->m_layer = layer;
    e->AttachTo(parent ? parent : Root());
    return e;
  }
  std::vector<CEntity*> DrawnEntities() const {
    std::vector<CEntity*> list;
    for (const auto& d : drawn) list.push_back(d.entity);
    return list;
  }
  const Rect view{-100, -100, 100, 100};
  std::vector<DrawRecorder::Draw_> drawn;
};

TEST_F(EntityRenderTest, NegativeLayerIsDrawnAfterEveryNonNegativeOne) {
  auto* parent = AddDrawn(nullptr, 0);
  auto* last = AddDrawn(parent, -1);
  auto* high = AddDrawn(nullptr, 100);
  auto* low = AddDrawn(nullptr, 5);
  EXPECT_EQ(RenderEntityTree(Root(), view, DrawContext{nullptr, nullptr, 3}), 4u);
  EXPECT_EQ(DrawnEntities(), (std::vector<CEntity*>{parent, low, high, last}));
  EXPECT_EQ(drawn[0].target, 3);
}

TEST_F(EntityRenderTest, ListSortsByTargetBeforeLayer) {
  RenderList list;
  CEntity* e[3] = {};
  list.Append(e[0], 2, 0);
  list.Append(e[1], 1, 50);
  list.Append(e[2], 1, -1);
  list.Sort();
  EXPECT_EQ(list[0].Slot(), 1);
  EXPECT_EQ(list[0].Layer(), 50);
  EXPECT_EQ(list[1].Layer(), 0xffff);
  EXPECT_EQ(list[2].Slot(), 2);
  EXPECT_EQ(RenderList::MakeKey(7, -1), 0xffff0007u);
}

TEST_F(EntityRenderTest, HiddenRenderableHidesItsSubtreeButAPlainEntityNever) {
  auto* hidden = AddDrawn(nullptr, 0);
  hidden->m_visible = false;
  AddDrawn(hidden, 0);
  CEntity* plain = Add<CEntity>(nullptr);
  auto* shown = AddDrawn(plain, 0);
  RenderEntityTree(Root(), view, DrawContext{nullptr, nullptr, 1});
  EXPECT_EQ(DrawnEntities(), (std::vector<CEntity*>{shown}));
}

TEST_F(EntityRenderTest, BoundsChildOutsideTheViewCullsTheWholeSubtree) {
  CEntity* group = Add<CEntity>(nullptr);
  auto* bounds = Add<CEntityBounds>(group);
  bounds->m_position = {500, 0};
  bounds->m_scale = {10, 10};
  AddDrawn(group, 0);  // would be visible by itself
  RenderEntityTree(Root(), view, DrawContext{nullptr, nullptr, 1});
  EXPECT_TRUE(drawn.empty());

  bounds->m_position = {95, 0};  // overlapping the view's edge
  RenderEntityTree(Root(), view, DrawContext{nullptr, nullptr, 1});
  EXPECT_EQ(drawn.size(), 1u);
}

}  // namespace
