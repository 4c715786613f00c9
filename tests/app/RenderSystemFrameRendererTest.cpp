#include <gtest/gtest.h>

#include "app/GameState.h"
#include "app/RenderSystemFrameRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/shapes/EntityShapes.h"

namespace {

class RenderSystemFrameRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render.InitHeadless();
    render.Device().CreateContext(frame);
    auto* area = new CEntityShapeRect();
    area->AttachTo(&state.Root());
  }
  void TearDown() override { render.Device().DestroyContext(frame); }
  // Records the state into a fresh frame and returns the number of debug commands (slot 1).
  uint32_t DebugCommandsOfOneFrame() {
    renderer.ResetFrame(&frame, 800, 600);
    state.Render(renderer.DrawInto(&frame));
    return frame.slots[1].commands.Count();
  }

  RenderSystem render;
  RenderContext frame;
  RenderSystemFrameRenderer renderer{render};
  GameState state;
};

TEST_F(RenderSystemFrameRendererTest, GizmosAreDrawnOnlyWithDebugDrawing) {
  EXPECT_EQ(renderer.DrawInto(&frame).debug, nullptr);
  EXPECT_EQ(DebugCommandsOfOneFrame(), 0u);
  renderer.EnableDebugDraw(kDebugDrawAxes);
  const DrawContext draw = renderer.DrawInto(&frame);
  EXPECT_NE(draw.debug, nullptr);
  EXPECT_EQ(draw.debugFlags, static_cast<uint32_t>(kDebugDrawAxes));
  // The rectangle's area and its axes.
  EXPECT_GE(DebugCommandsOfOneFrame(), 2u);
}

}  // namespace
