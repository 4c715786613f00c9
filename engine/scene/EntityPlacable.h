#pragma once

#include "core/GrowableArray.h"
#include "engine/scene/Entity.h"

// Debug gizmo flags for DebugDraw.
enum EntityDebugFlags : uint32_t {
  kDebugDrawAxes = 0x2,
  kDebugDrawChildLinks = 0x4,
  kDebugDrawParentLinks = 0x8,
  kDebugDrawLocalBounds = 0x10,
  kDebugDrawWorldBounds = 0x20,
};

// One line of a debug gizmo, in world units; colour as 0xAARRGGBB.
struct DebugGizmoLine {
  Vector2 from;
  Vector2 to;
  uint32_t color;
};

// An entity with a 2-D transform: position (world units), rotation (degrees,
// counter-clockwise) and scale. Its world matrix is its local transform
// followed by its parent's world matrix.
class CEntityPlacable : public CEntity {
  VG_REFLECTED_CLASS(CEntityPlacable)

 public:
  Matrix3 GetWorldMatrix() const override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;
  // A placable has no bounds of its own: the empty Rect, so it is never culled.
  Rect GetLocalBounds() const override;
  Rect GetWorldBounds() const override;

  virtual Vector2 GetPosition() const { return m_position; }
  virtual float GetRotation() const { return m_rotation; }
  virtual Vector2 GetScale() const { return m_scale; }
  virtual void SetPosition(Vector2 position) { m_position = position; }
  virtual void SetRotation(float degrees) { m_rotation = degrees; }
  virtual void SetScale(Vector2 scale) { m_scale = scale; }

  // The local transform alone.
  Matrix3 GetLocalMatrix() const;
  // Appends the lines DebugDraw draws for flags.
  void CollectDebugGizmos(uint32_t flags, GrowableArray<DebugGizmoLine>& lines) const;

  Vector2 m_position;
  Vector2 m_scale{1.0f, 1.0f};
  float m_rotation = 0.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
