#include "engine/scene/EntityPlacable.h"

#include <cmath>
#include <numbers>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Properties.h"
#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/BoundsRect.h"

VG_DEFINE_REFLECTED_CLASS(CEntityPlacable, &CEntityPlacable::Declare)

void CEntityPlacable::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyVector2, CEntityPlacable, m_position, "Position")->SetNumber(28);
  VG_PROPERTY(d, PropertyFloat, CEntityPlacable, m_rotation, "Rotation")->SetNumber(44);
  VG_PROPERTY(d, PropertyVector2, CEntityPlacable, m_scale, "Scale")->SetNumber(36);
}

Matrix3 CEntityPlacable::GetLocalMatrix() const {
  const float theta = m_rotation * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  Matrix3 local;
  local.m[0][0] = m_scale.x * c;
  local.m[0][1] = m_scale.x * s;
  local.m[1][0] = -m_scale.y * s;
  local.m[1][1] = m_scale.y * c;
  local.m[2][0] = m_position.x;
  local.m[2][1] = m_position.y;
  return local;
}

Matrix3 CEntityPlacable::GetWorldMatrix() const {
  return m_parent ? GetLocalMatrix() * m_parent->GetWorldMatrix() : GetLocalMatrix();
}

Rect CEntityPlacable::GetLocalBounds() const { return kEmptyRect; }

Rect CEntityPlacable::GetWorldBounds() const { return TransformRect(GetLocalBounds(), GetWorldMatrix()); }

void CEntityPlacable::CollectDebugGizmos(uint32_t flags, GrowableArray<DebugGizmoLine>& lines) const {
  const Matrix3 world = GetWorldMatrix();
  const Vector2 origin = world.Translation();
  if (flags & kDebugDrawAxes) {
    // Local axes of 10 units (times the scale, which the world matrix carries).
    lines.Append({origin, world.TransformPoint({10.0f, 0.0f}), 0xFFFF0000u});
    lines.Append({origin, world.TransformPoint({0.0f, 10.0f}), 0xFF00FF00u});
  }
  if (flags & kDebugDrawParentLinks) {
    for (const CEntity* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
      lines.Append({origin, ancestor->GetWorldPosition(), 0xFF0000FFu});
      if (ancestor->m_templateName.IsSet()) break;
    }
  }
  if (flags & kDebugDrawChildLinks) {
    for (const CEntity* child = m_firstChild; child; child = child->m_nextSibling)
      lines.Append({origin, child->GetWorldPosition(), 0xFFFF0000u});
  }
  auto appendBox = [&lines](Vector2 a, Vector2 b, Vector2 c, Vector2 d, uint32_t color) {
    lines.Append({a, b, color});
    lines.Append({b, c, color});
    lines.Append({c, d, color});
    lines.Append({d, a, color});
  };
  if (flags & kDebugDrawWorldBounds) {
    const Rect w = GetWorldBounds();
    if (!IsEmptyRect(w) && !(w == kEverywhereRect))
      appendBox(w.min, {w.max.x, w.min.y}, w.max, {w.min.x, w.max.y}, 0xFF444444u);
  }
  if (flags & kDebugDrawLocalBounds) {
    const Rect l = GetLocalBounds();
    if (!IsEmptyRect(l))
      appendBox(world.TransformPoint(l.min), world.TransformPoint({l.max.x, l.min.y}), world.TransformPoint(l.max),
                world.TransformPoint({l.min.x, l.max.y}), 0xFFFFFFFFu);
  }
}

void CEntityPlacable::DebugDraw(const DrawContext& draw, uint32_t flags) {
  DebugDrawSink* sink = draw.debug;
  if (!sink) return;
  GrowableArray<DebugGizmoLine> lines;
  CollectDebugGizmos(flags, lines);
  for (const DebugGizmoLine& line : lines) sink->DebugLine(line.from, line.to, line.color);
}
