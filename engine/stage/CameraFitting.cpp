#include "engine/stage/CameraFitting.h"

#include "engine/render/RenderContext.h"
#include "engine/stage/EntityCamera.h"

namespace {
constexpr float kWideAspect = 1.775f;
constexpr float kMediumAspect = 1.5f;
constexpr float kNarrowAspect = 1.3333334f;
constexpr float kAspectSpan = 0.16666667f;  // from 4:3 to 3:2
}  // namespace

WindowFit FitWindow(int windowWidth, int windowHeight) {
  WindowFit fit;
  if (windowWidth < 1) windowWidth = 1;
  if (windowHeight < 1) windowHeight = 1;
  const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
  const float aspect = w / h;
  fit.viewportWidth = windowWidth;
  fit.viewportHeight = windowHeight;
  if (aspect >= kWideAspect) {
    fit.viewportWidth = static_cast<int>(h * kWideAspect);
    fit.virtualWidth = 640.0f * aspect;
  } else if (aspect >= kMediumAspect) {
    fit.virtualWidth = 640.0f * aspect;
  } else if (aspect >= kNarrowAspect) {
    const float shownHeight =
        static_cast<float>(static_cast<int>(768.0f - (aspect - kNarrowAspect) / kAspectSpan * 128.0f));
    fit.virtualWidth = shownHeight * aspect;
  } else {
    fit.viewportHeight = static_cast<int>(w / kNarrowAspect);
    fit.virtualWidth = 1024.0f;
  }
  fit.zoom = fit.virtualWidth / w;
  return fit;
}

void SetupCameras(RenderContext& context, CEntityCamera* camera, int windowWidth, int windowHeight) {
  CEntityCamera defaultCamera;
  CEntityCamera* used = camera ? camera : &defaultCamera;
  const WindowFit fit = FitWindow(windowWidth, windowHeight);
  used->m_width = fit.viewportWidth;
  used->m_height = fit.viewportHeight;
  used->SetTargetZoom(fit.zoom);
  used->SetZoom(fit.zoom);
  for (uint32_t slot = 1; slot < RenderContext::kSlotCount; ++slot) used->SetupSlot(context, slot);
  context.viewWidth = fit.viewportWidth;
  context.viewHeight = fit.viewportHeight;
}
