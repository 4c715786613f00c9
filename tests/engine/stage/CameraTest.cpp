#include <gtest/gtest.h>

#include "engine/render/RenderContext.h"
#include "engine/stage/CameraFitting.h"
#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityScene.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace {

using CameraTest = SceneTest;

// The clip-space point (after the divide by w) of a world point seen through slot.
Vector2 ToClip(const RenderTargetSlot& slot, float x, float y) {
  float out[4];
  slot.projection.TransformPoint(x, y, 0.0f, out);
  return {out[0] / out[3], out[1] / out[3]};
}

}  // namespace

TEST(CameraFittingTest, WindowsAreFittedBySinglePrecisionRules) {
  const struct {
    int width, height;
    int viewportWidth, viewportHeight;
    float zoom;
    float shownWidth, shownHeight;
  } cases[] = {
      {1920, 1080, 1917, 1080, 640.0f / 1080.0f, 1136.0f, 640.0f},  // pillarboxed
      {1366, 768, 1363, 768, 640.0f / 768.0f, 1135.8334f, 640.0f},  // the truncated viewport width
      {1440, 900, 1440, 900, 640.0f / 900.0f, 1024.0f, 640.0f},
      {1280, 900, 1280, 900, 699.0f / 900.0f, 994.1333f, 699.0f},  // shows trunc(768 - 0.0889 / 0.1667 * 128)
      {1024, 768, 1024, 768, 1.0f, 1024.0f, 768.0f},
      {1280, 1024, 1280, 960, 0.8f, 1024.0f, 768.0f},  // letterboxed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const WindowFit fit = FitWindow(c.width, c.height);
    EXPECT_EQ(fit.viewportWidth, c.viewportWidth);
    EXPECT_EQ(fit.viewportHeight, c.viewportHeight);
    EXPECT_FLOAT_EQ(fit.zoom, c.zoom);
    EXPECT_FLOAT_EQ(static_cast<float>(fit.viewportWidth) * fit.zoom, c.shownWidth);
    EXPECT_FLOAT_EQ(static_cast<float>(fit.viewportHeight) * fit.zoom, c.shownHeight);
  }
  EXPECT_EQ(FitWindow(1280, 1024).zoom, 0.8f);
  const WindowFit empty = FitWindow(0, 0);  // a minimised window still gives a usable fit
  EXPECT_GE(empty.viewportWidth, 1);
  EXPECT_GT(empty.zoom, 0.0f);
}

TEST_F(CameraTest, SetupCamerasFillsSlotsOneToElevenAndTheViewSize) {
  RenderContext context;
  auto* camera = Add<CEntityCamera>(nullptr);
  SetupCameras(context, camera, 1280, 1024);
  EXPECT_EQ(context.viewWidth, 1280);
  EXPECT_EQ(context.viewHeight, 960);
  EXPECT_EQ(camera->m_width, 1280);
  EXPECT_EQ(camera->m_height, 960);
  EXPECT_EQ(camera->GetZoom(), 0.8f);
  EXPECT_EQ(camera->GetTargetZoom(), 0.8f);
  EXPECT_EQ(context.slots[0].width, 0.0f);  // slot 0 is left alone
  for (uint32_t slot = 1; slot < RenderContext::kSlotCount; ++slot) {
    EXPECT_EQ(context.slots[slot].width, 1280.0f);
    const Vector2 corner = ToClip(context.slots[slot], 512.0f, 384.0f);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
  }
  RenderContext withoutCamera;
  SetupCameras(withoutCamera, nullptr, 1920, 1080);
  EXPECT_EQ(withoutCamera.viewWidth, 1917);
  EXPECT_FLOAT_EQ(ToClip(withoutCamera.slots[11], 568.0f, 320.0f).x, 1.0f);
}

TEST_F(CameraTest, ZoomReachesItsTargetExactlyAndNotBeyond) {
  auto* camera = Add<CEntityCamera>(nullptr);
  camera->SetTargetZoom(2.0f);
  camera->Update(0.5f);
  EXPECT_EQ(camera->GetZoom(), 1.5f);
  for (int frame = 0; frame < 40; ++frame) camera->Update(1.0f / 60.0f);
  EXPECT_EQ(camera->GetZoom(), 2.0f);
  // A step longer than the distance left lands on the target in that frame,
  // rising or falling.
  for (float target : {0.5f, 2.25f, 2.0f}) {
    SCOPED_TRACE(target);
    camera->SetTargetZoom(target);
    camera->SetZoomSpeed(10.0f);
    camera->Update(1.0f);
    EXPECT_EQ(camera->GetZoom(), target);
  }
}

TEST_F(CameraTest, AnchorsSitAtTheViewsCornersEdgesAndCentre) {
  auto* camera = Add<CEntityCamera>(nullptr);
  camera->SetZoom(0.5f);
  const Vector2 expected[9] = {{-256, -192}, {0, -192},   {256, -192}, {-256, 0}, {0, 0},
                               {256, 0},     {-256, 192}, {0, 192},    {256, 192}};
  for (uint32_t i = 0; i < CEntityCamera::kAnchorCount; ++i) {
    ASSERT_NE(camera->GetAnchor(i), nullptr);
    EXPECT_EQ(camera->GetAnchor(i)->m_parent, camera);
    EXPECT_EQ(camera->GetAnchor(i)->m_position, expected[i]) << i;
    EXPECT_EQ(camera->GetAnchorForId(static_cast<int>(i) + 1), camera->GetAnchor(i));
  }
  EXPECT_EQ(camera->GetAnchorForId(0), nullptr);
  EXPECT_EQ(camera->GetAnchorForId(10), nullptr);
  EXPECT_EQ(camera->GetLocalBounds(), Rect(-256, -192, 256, 192));
}

TEST_F(CameraTest, OrthographicAndPerspectiveTargetsSeeTheViewRectangle) {
  auto* camera = Add<CEntityCamera>(nullptr);
  camera->m_position = {100.0f, 50.0f};
  camera->SetZoom(0.5f);
  RenderContext context;
  camera->SetupSlot(context, 2);
  const RenderTargetSlot& slot = context.slots[2];
  EXPECT_TRUE(camera->m_ortho);
  EXPECT_EQ(camera->m_offset, 0.0f);
  Vector2 corner = ToClip(slot, 356.0f, 242.0f);
  EXPECT_FLOAT_EQ(corner.x, 1.0f);
  EXPECT_FLOAT_EQ(corner.y, 1.0f);
  float out[4];
  slot.view.TransformPoint(-1.0f, -1.0f, 0.0f, out);  // the culling view: unit square to the world rectangle
  EXPECT_FLOAT_EQ(out[0], -156.0f);
  EXPECT_FLOAT_EQ(out[1], -142.0f);

  camera->m_fov = 90.0f;
  camera->SetZoom(1.0f);
  camera->SetupSlot(context, 2);
  EXPECT_FALSE(camera->m_ortho);
  EXPECT_FLOAT_EQ(camera->m_offset, -384.0f);
  corner = ToClip(slot, 100.0f + 512.0f, 50.0f + 384.0f);
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  char info[32];
  EXPECT_STREQ(camera->GetDebugInfo(info, sizeof info), "1024 x 768");
}
