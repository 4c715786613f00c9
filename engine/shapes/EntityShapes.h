#pragma once

#include <cfloat>
#include <cstdint>

#include "core/Polygon.h"
#include "engine/resources/ResourceRef.h"
#include "engine/scene/EntityPlacable.h"

class CResourceShape;

// Shape entities give a placable an area. Both questions are asked in world
// coordinates; points are mapped into the shape's local space first, so shapes
// follow their entity's position, rotation and scale. They draw only in debug views.
class CEntityShapeBase : public CEntityPlacable {
  VG_REFLECTED_CLASS(CEntityShapeBase)

 public:
  static constexpr float kNoHit = FLT_MAX;

  // Whether the world point lies inside (edges included); the base has no area.
  virtual bool PointInShape(Vector2 point) const;
  // The fraction along from -> to of the first contact with the outline (0 when from is
  // inside), with the world hit point and unit normal there; kNoHit for no contact.
  virtual float SegmentCast(Vector2 from, Vector2 to, Vector2& hitPoint, Vector2& hitNormal) const;

 protected:
  Vector2 ToLocal(Vector2 world) const { return GetWorldMatrixInverse().TransformPoint(world); }
};

// The box -extent..extent in local coordinates.
class CEntityShapeRect : public CEntityShapeBase {
  VG_REFLECTED_CLASS(CEntityShapeRect)

 public:
  bool PointInShape(Vector2 point) const override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  Vector2 m_extent{32.0f, 32.0f};

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// The ellipse x^2/rx^2 + y^2/ry^2 <= 1 in local coordinates.
class CEntityShapeEllipse : public CEntityShapeBase {
  VG_REFLECTED_CLASS(CEntityShapeEllipse)

 public:
  bool PointInShape(Vector2 point) const override;
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;

  Vector2 m_radius{32.0f, 32.0f};

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// A polygon area: inside any of its convex pieces; segments are cast against the
// whole outline. The polygon is prepared at Start.
class CEntityShapePolyBase : public CEntityShapeBase {
  VG_REFLECTED_CLASS(CEntityShapePolyBase)

 public:
  // The shape's polygon, or null (two names for the callers that use them).
  virtual const Polygon* GetPolygon() const { return nullptr; }
  virtual const Polygon* GetShapePolygon() const { return GetPolygon(); }

  bool PointInShape(Vector2 point) const override;
  float SegmentCast(Vector2 from, Vector2 to, Vector2& hitPoint, Vector2& hitNormal) const override;
  // The box around the vertices; empty without a polygon.
  Rect GetLocalBounds() const override;
  // Outlines of the pieces when flag 0x2 is set.
  void DebugDraw(const DrawContext& draw, uint32_t flags) override;
};

// A polygon given inline by its vertices.
class CEntityShapePoly : public CEntityShapePolyBase {
  VG_REFLECTED_CLASS(CEntityShapePoly)

 public:
  void Start() override;
  const Polygon* GetPolygon() const override { return &m_verts; }

  Polygon m_verts;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// A polygon taken from a shape resource.
class CEntityShapePolyRes : public CEntityShapePolyBase {
  VG_REFLECTED_CLASS(CEntityShapePolyRes)

 public:
  void Start() override;
  const Polygon* GetPolygon() const override;

  ResourceRef<CResourceShape> m_shape;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Segment cast against a polygon outline in its own coordinates: the fraction along
// from -> to of the first edge crossed, with the hit point and the edge's unit normal.
float SegmentCastPolygon(const Polygon& polygon, Vector2 from, Vector2 to, Vector2& hitPoint, Vector2& hitNormal);
// Whether a local point lies inside any convex piece (edges included).
bool PointInPolygonPieces(const Polygon& polygon, Vector2 point);
