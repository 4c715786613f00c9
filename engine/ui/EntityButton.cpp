#include "engine/ui/EntityButton.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/events/Event.h"
#include "engine/events/EventScript.h"
#include "engine/events/InputEvents.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/stage/EntityScene.h"

VG_DEFINE_REFLECTED_CLASS(CEntityButton, &CEntityButton::Declare)

namespace {
const char* const kShapeLabels[] = {"Rect", "Elipse"};
constexpr uint32_t kRectDebugColor = 0x44FF00FFu;
constexpr uint32_t kEllipseDebugColor = 0x4400FFFFu;
}  // namespace

void CEntityButton::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyEnum, CEntityButton, m_shape, nullptr)->SetLabels(kShapeLabels, 2);
  VG_PROPERTY(d, PropertyInt, CEntityButton, m_width, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityButton, m_height, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityButton, m_overAnimId, nullptr);
  VG_PROPERTY(d, PropertyInt, CEntityButton, m_tapAnimId, nullptr);
  VG_PROPERTY(d, PropertyText, CEntityButton, m_tapCommand, nullptr);
}

bool CEntityButton::HitTest(Vector2 point) {
  if (GetAlpha() == 0.0f) return false;
  const Vector2 local = GetWorldMatrixInverse().TransformPoint(point);
  const float a = static_cast<float>(m_width) / 2.0f;
  const float b = static_cast<float>(m_height) / 2.0f;
  if (m_shape == kElipse) {
    // A zero-sized ellipse accepts nothing (instead of dividing by zero).
    if (a <= 0.0f || b <= 0.0f) return false;
    return (local.x * local.x) / (a * a) + (local.y * local.y) / (b * b) <= 1.0f;
  }
  return -a <= local.x && local.x <= a && -b <= local.y && local.y <= b;
}

CEntity* CEntityButton::FindChildScene(int id) const {
  if (id <= 0) return nullptr;
  for (CEntity* child = m_firstChild; child; child = child->m_nextSibling)
    if (child->m_id == id && child->IsA(CEntityScene::StaticClass())) return child;
  return nullptr;
}

void CEntityButton::AnimateScene(int sceneId, int marker) {
  if (auto* scene = static_cast<CEntityScene*>(FindChildScene(sceneId))) scene->SetAnimTarget(marker, false);
}

int CEntityButton::SendTapCommand() {
  if (!m_tapCommand.IsSet() || m_tapCommand.CStr()[0] == '\0' || !m_parent) return -1;
  // Built for this one delivery.
  CEventScript command;
  command.m_script.Set(m_tapCommand.CStr());
  return m_parent->HandleEvent(this, &command);
}

int CEntityButton::HandleEvent(CEntity* sender, CEvent* event) {
  if (!event) return 0;
  if (m_enabled && event->IsA(CEventInputBase::StaticClass())) {
    if (event->IsA(CEventTouchEnter::StaticClass())) {
      AnimateScene(m_overAnimId, 1);
    } else if (event->IsA(CEventTouchExit::StaticClass()) || event->IsA(CEventTouchCancelled::StaticClass())) {
      AnimateScene(m_overAnimId, 0);
    } else if (event->IsA(CEventTouchEnded::StaticClass())) {
      AnimateScene(m_tapAnimId, 1);
      const int result = SendTapCommand();
      if (result >= 0) return result;
    }
  }
  bool enabled = m_enabled;
  if (ApplyEnable(event, enabled)) {
    m_enabled = enabled;
    if (!enabled) AnimateScene(m_overAnimId, 0);
  }
  return CEntityUI::HandleEvent(sender, event);
}

void CEntityButton::DebugDraw(const DrawContext& draw, uint32_t flags) {
  CEntityUI::DebugDraw(draw, flags);
  DebugDrawSink* sink = draw.debug;
  if (!sink) return;
  const Matrix3 world = GetWorldMatrix();
  const float a = static_cast<float>(m_width) / 2.0f;
  const float b = static_cast<float>(m_height) / 2.0f;
  if (m_shape == kElipse) {
    constexpr int kSegments = 24;
    Vector2 outline[kSegments];
    for (int i = 0; i < kSegments; ++i) {
      const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      outline[i] = world.TransformPoint({a * std::cos(t), b * std::sin(t)});
    }
    sink->DebugFill(outline, kSegments, kEllipseDebugColor);
    return;
  }
  const Vector2 corners[4] = {world.TransformPoint({-a, -b}), world.TransformPoint({a, -b}),
                              world.TransformPoint({a, b}), world.TransformPoint({-a, b})};
  sink->DebugFill(corners, 4, kRectDebugColor);
}

const char* CEntityButton::GetDebugInfo(char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%d x %d -> %s", m_width, m_height, m_tapCommand.CStr());
  return buffer;
}
