#include "engine/stage/EntityCamera.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/RenderContext.h"
#include "engine/stage/EntityScene.h"

VG_DEFINE_REFLECTED_CLASS(CEntityCamera, &CEntityCamera::Declare)

namespace {
// Near plane distance of the perspective projection (its far plane is at infinity).
constexpr float kPerspectiveNear = 1.0f;
}  // namespace

void CEntityCamera::Declare(ClassDescriptor& d) {
  using C = CEntityCamera;
  VG_PROPERTY(d, PropertyInt, C, m_width, nullptr)->SetRange(1.0f, 2048.0f, 1.0f);
  VG_PROPERTY(d, PropertyInt, C, m_height, nullptr)->SetRange(1.0f, 2048.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, C, m_near, nullptr);
  VG_PROPERTY(d, PropertyFloat, C, m_far, nullptr);
  VG_PROPERTY(d, PropertyFloat, C, m_fov, nullptr)->SetRange(0.0f, 175.0f, 1.0f);
  VG_PROPERTY(d, PropertyFloat, C, m_offset, nullptr);
  VG_PROPERTY(d, PropertyBool, C, m_ortho, nullptr);
}

CEntityCamera::CEntityCamera() {
  for (CEntityScene*& anchor : anchors) {
    anchor = new CEntityScene();
    anchor->AttachTo(this);
  }
  PlaceAnchors();
}

void CEntityCamera::PlaceAnchors() {
  const float halfWidth = static_cast<float>(m_width) * 0.5f * zoom;
  const float halfHeight = static_cast<float>(m_height) * 0.5f * zoom;
  for (uint32_t i = 0; i < kAnchorCount; ++i) {
    const float fx = static_cast<float>(static_cast<int>(i % 3) - 1);
    const float fy = static_cast<float>(static_cast<int>(i / 3) - 1);
    anchors[i]->m_position = {fx * halfWidth, fy * halfHeight};
  }
}

void CEntityCamera::SetZoom(float value) {
  zoom = value;
  PlaceAnchors();
}

void CEntityCamera::Update(float dt) {
  UpdateChildren(dt);
  const float step = zoomSpeed * dt;
  if (zoom < targetZoom)
    zoom = std::fmin(zoom + step, targetZoom);
  else if (zoom > targetZoom)
    zoom = std::fmax(zoom - step, targetZoom);
  PlaceAnchors();
}

Rect CEntityCamera::GetLocalBounds() const {
  const float halfWidth = static_cast<float>(m_width) * 0.5f * zoom;
  const float halfHeight = static_cast<float>(m_height) * 0.5f * zoom;
  return Rect(-halfWidth, -halfHeight, halfWidth, halfHeight);
}

const char* CEntityCamera::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%d x %d", static_cast<int>(m_width), static_cast<int>(m_height));
  return buffer;
}

void CEntityCamera::SetupSlot(RenderContext& context, uint32_t slot) {
  if (slot >= RenderContext::kSlotCount) return;
  // A size below one pixel (bad data) would divide by zero.
  const float width = static_cast<float>(m_width > 1 ? m_width : 1);
  const float height = static_cast<float>(m_height > 1 ? m_height : 1);
  // 1. The view: world to camera space.
  const Matrix4 camera = Matrix4::From(GetWorldMatrix());
  Matrix4 view = Matrix4::From(GetWorldMatrixInverse());
  // 2. and 3. The projection.
  Matrix4 projection;
  if (!(m_fov > 0.0f)) {
    m_ortho = true;
    m_offset = 0.0f;
    const float right = width * 0.5f * zoom, top = height * 0.5f * zoom;
    projection = Matrix4::Diagonal(2.0f / (right + right), 2.0f / (top + top), -0.001f, 1.0f);
  } else {
    m_ortho = false;
    const float halfFov = m_fov * (std::numbers::pi_v<float> / 180.0f) * 0.5f;
    const float f = 1.0f / std::tan(halfFov);
    const float aspect = width / height;
    projection = Matrix4::Diagonal(f / aspect, f, -1.0f, 0.0f);
    projection.m[11] = -1.0f;
    projection.m[14] = -2.0f * kPerspectiveNear;
    m_offset = -(height * 0.5f) / std::tan(halfFov) * zoom;
    view = view * Matrix4::Translation(0.0f, 0.0f, m_offset);
  }
  // 4. Into the slot. Row vectors: the view is applied first, then the projection.
  RenderTargetSlot& into = context.slots[slot];
  into.width = width;
  into.height = height;
  into.active = 1;
  into.spare0 = camera;
  into.spare1 = view;
  into.projection = view * projection;
  // The unit square (-1..1) onto the visible world rectangle.
  into.view = Matrix4::Diagonal(width * 0.5f * zoom, height * 0.5f * zoom, 0.0f, 1.0f) * camera;
}
