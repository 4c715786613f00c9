#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/EntityRenderTarget.h"
#include "engine/scene/RenderList.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityParallax.h"
#include "engine/stage/EntityScene.h"
#include "engine/stage/EntitySceneParallax.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

using SceneRenderTest = SceneTest;
const Rect kView(-512, -384, 512, 384);

std::vector<CEntity*> DrawOrder(CEntity* root, std::vector<uint16_t>* targets = nullptr) {
  RenderList list;
  root->Render(list, kView, DrawContext{});
  list.Sort();
  std::vector<CEntity*> order;
  for (const RenderList::Entry& entry : list) {
    order.push_back(entry.entity);
    if (targets) targets->push_back(entry.Slot());
  }
  return order;
}

}  // namespace

TEST_F(SceneRenderTest, SceneOnSlotThreeIsDrawnAfterSlotsZeroToTwo) {
  auto* hud = Add<CEntityScene>(nullptr);
  hud->m_renderTarget = 3;
  auto* hudText = Add<CEntityRenderable>(hud);
  hudText->m_layer = -50;
  auto* background = Add<CEntityRenderable>(nullptr);
  background->m_layer = 100;
  auto* popup = Add<CEntityScene>(nullptr);
  popup->m_renderTarget = 2;
  auto* popupFrame = Add<CEntityRenderable>(popup);
  std::vector<uint16_t> targets;
  const std::vector<CEntity*> order = DrawOrder(Root(), &targets);
  // The scenes' own entries stay in the target they were given; their subtrees move.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[2], background);  // after the two scenes of layer 0 in slot 0
  EXPECT_EQ(order[3], popupFrame);
  EXPECT_EQ(order[4], hudText);  // slot 3 after everything else, whatever its layer
  EXPECT_EQ(targets, (std::vector<uint16_t>{0, 0, 0, 2, 3}));

  hud->m_visible = false;
  EXPECT_EQ(DrawOrder(Root()).size(), 3u);
}

TEST_F(SceneRenderTest, RenderTargetSendsItsChildrenToItsSlot) {
  auto* target = Add<CEntityRenderTarget>(nullptr);
  target->m_renderTargetId = 5;
  auto* item = Add<CEntityRenderable>(target);
  std::vector<uint16_t> targets;
  EXPECT_EQ(DrawOrder(Root(), &targets), std::vector<CEntity*>{item});
  EXPECT_EQ(targets, std::vector<uint16_t>{5});
  EXPECT_EQ(target->GetLocalBounds(), Rect(-160, -240, 160, 240));
  target->m_position = {2000.0f, 0.0f};  // outside the view: culled with its children
  EXPECT_TRUE(DrawOrder(Root()).empty());
}

TEST_F(SceneRenderTest, ParallaxMovesChildScenesWithTheCamera) {
  auto* camera = Add<CEntityCamera>(nullptr);
  auto* parallax = Add<CEntityParallax>(nullptr);
  struct Layer {
    int layer;
    Vector2 position;
  } layers[] = {{-50, {100, 50}}, {50, {-100, -50}}, {0, {0, 0}}, {-100, {200, 100}}};
  std::vector<CEntityScene*> scenes;
  for (const Layer& l : layers) {
    scenes.push_back(Add<CEntityScene>(parallax));
    scenes.back()->m_layer = l.layer;
  }
  auto* notAScene = Add<CEntityRenderable>(parallax);
  notAScene->m_layer = -50;
  camera->m_position = {200.0f, 100.0f};
  camera->m_scale = {1.5f, 1.5f};
  parallax->Update(0.016f);
  for (size_t i = 0; i < scenes.size(); ++i) {
    SCOPED_TRACE(layers[i].layer);
    EXPECT_FLOAT_EQ(scenes[i]->m_position.x, layers[i].position.x);
    EXPECT_FLOAT_EQ(scenes[i]->m_position.y, layers[i].position.y);
  }
  EXPECT_EQ(scenes[3]->m_scale, Vector2(3.0f, 3.0f));
  EXPECT_EQ(scenes[0]->m_scale, Vector2(1.0f, 1.0f));
  EXPECT_EQ(notAScene->m_position, Vector2());
  // The parallax entity's layer is absolute: its subtree's layers start from it.
  EXPECT_EQ(scenes[0]->GetLayer(), 100 - 50);

  // A camera among its own children when it has no sibling camera.
  camera->Detach();
  delete camera;
  auto* own = Add<CEntityCamera>(parallax);
  own->m_position = {-40.0f, 0.0f};
  EXPECT_TRUE(ApplyParallax(parallax));
  EXPECT_FLOAT_EQ(scenes[0]->m_position.x, -20.0f);
  own->Detach();
  delete own;
  EXPECT_FALSE(ApplyParallax(parallax));
}

TEST_F(SceneRenderTest, SceneParallaxGivesItsSubtreeADepth) {
  auto* depth = Add<CEntitySceneParallax>(nullptr, "stars");
  depth->m_parallaxLayer = 250.0f;
  auto* sprite = Add<CEntityRenderable>(depth);
  EXPECT_EQ(sprite->GetParallaxLayer(), 250.0f);
  char info[32];
  EXPECT_STREQ(depth->GetDebugInfo(info, sizeof info), "stars @ 250");
  float values[1] = {-30.0f};
  EXPECT_TRUE(MetaMgr::WriteAnimatedFloats(depth, 88, values, 1));
  EXPECT_EQ(depth->m_parallaxLayer, -30.0f);
}
