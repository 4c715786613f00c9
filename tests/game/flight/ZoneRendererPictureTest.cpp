#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/DrawContext.h"
#include "engine/scene/RenderList.h"
#include "game/flight/EntityZoneRenderer.h"
#include "game/flight/EntityZoneWall.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/game/flight/FlightTestSupport.h"

namespace {

constexpr int kWidth = 96;
constexpr int kHeight = 64;

// A wall drawn through the real path into a hidden window: its fill and its band
// must cover exactly the areas their geometry gives.
class ZoneRendererPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { window = std::make_unique<GlTestWindow>(kWidth, kHeight); }
  static void TearDownTestSuite() { window.reset(); }
  void SetUp() override {
    const bool drawable = window->Ready() && render.Init();
    if (!drawable && !getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(drawable) << "no OpenGL context: " << window->Error();
    RegisterGameClasses();
    render.Device().CreateContext(context);
    started = true;
  }
  void TearDown() override {
    if (!started) return;
    render.Device().DestroyContext(context);
    render.Shutdown();
  }

  bool started = false;
  RenderSystem render;
  RenderContext context;
  static std::unique_ptr<GlTestWindow> window;
};
std::unique_ptr<GlTestWindow> ZoneRendererPicture::window;

TEST_F(ZoneRendererPicture, FillAndBandCoverTheZoneAndARingAroundIt) {
  // A 40 x 40 wall at the centre, red inside, with a blue band 6 units wide outside
  // it (sharp outer corners): a 52 x 52 blue square behind a 40 x 40 red one.
  CEntityScene root;
  AddZone<CEntityZoneWall>(&root, Box(-20, -20, 20, 20));
  auto* renderer = new CEntityZoneRenderer();
  renderer->AttachTo(&root);
  renderer->m_className.Set("CEntityZoneWall");
  renderer->m_spriteColor = {1.0f, 0.0f, 0.0f, 1.0f};
  renderer->m_innerColor = renderer->m_outerColor = {0.0f, 0.0f, 1.0f, 1.0f};
  renderer->m_outerRadius = 6.0f;

  render.Recorder().BeginFrame(context, kWidth, kHeight);
  EXPECT_EQ(RenderEntityTree(&root, Rect(-48, -32, 48, 32), DrawContext{&render, &context, 1}),
            2u);  // the root scene and the renderer
  render.Recorder().SortAndMergeSlots(context);
  const std::vector<PixelRgb> got = DrawFrameAndReadBack(render, context, kWidth, kHeight);

  ExpectPicture(got, kWidth, kHeight, [](int x, int y, PixelRgb& expected) {
    // Distance of the pixel's centre from the centre of the window, in the larger axis.
    const float reach = std::max(std::abs(x + 0.5f - kWidth / 2.0f), std::abs(y + 0.5f - kHeight / 2.0f));
    if (std::abs(reach - 20.0f) < 1.0f || std::abs(reach - 26.0f) < 1.0f) return false;  // edges
    expected = reach < 20.0f ? PixelRgb{255, 0, 0} : (reach < 26.0f ? PixelRgb{0, 0, 255} : PixelRgb{0, 0, 0});
    return true;
  });
}

}  // namespace
