#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DebugDrawSink.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/BoundsRect.h"
#include "engine/scene/SceneSeams.h"
#include "engine/shapes/EntityShapes.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class EntityShapesTest : public SceneTest {
 protected:
  CEntityShapePoly* AddPolygon(std::initializer_list<Vector2> outline) {
    auto* shape = Add<CEntityShapePoly>(nullptr);
    for (Vector2 v : outline) shape->m_verts.vertices.Append(v);
    shape->Start();
    return shape;
  }
};

// An L of two squares: (0,0)..(20,10) and (0,10)..(10,20).
const std::initializer_list<Vector2> kCounterClockwiseL = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}};
const std::initializer_list<Vector2> kClockwiseL = {{0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}};

}  // namespace

TEST_F(EntityShapesTest, RectangleFollowsItsRotationAndIncludesItsEdges) {
  auto* rect = Add<CEntityShapeRect>(nullptr);
  rect->m_extent = {64.0f, 16.0f};
  EXPECT_TRUE(rect->PointInShape({60.0f, 0.0f}));
  EXPECT_TRUE(rect->PointInShape({64.0f, 16.0f}));  // corner
  EXPECT_FALSE(rect->PointInShape({64.01f, 0.0f}));
  rect->m_rotation = 90.0f;
  rect->m_position = {100.0f, 0.0f};
  EXPECT_TRUE(rect->PointInShape({100.0f, 60.0f}));
  EXPECT_TRUE(rect->PointInShape({100.0f, -60.0f}));
  EXPECT_FALSE(rect->PointInShape({160.0f, 0.0f}));
  Vector2 hit, normal;
  EXPECT_EQ(rect->SegmentCast({0, 0}, {200, 0}, hit, normal), CEntityShapeBase::kNoHit);
}

TEST_F(EntityShapesTest, EllipseIncludesItsRimAndFollowsItsScale) {
  auto* ellipse = Add<CEntityShapeEllipse>(nullptr);
  ellipse->m_radius = {32.0f, 16.0f};
  EXPECT_TRUE(ellipse->PointInShape({32.0f, 0.0f}));
  EXPECT_TRUE(ellipse->PointInShape({0.0f, -16.0f}));
  EXPECT_FALSE(ellipse->PointInShape({32.0f, 1.0f}));
  EXPECT_FALSE(ellipse->PointInShape({24.0f, 12.0f}));
  ellipse->m_scale = {2.0f, 2.0f};
  EXPECT_TRUE(ellipse->PointInShape({60.0f, 0.0f}));
  ellipse->m_radius = {0.0f, 16.0f};  // a degenerate ellipse is a line, not a crash
  EXPECT_TRUE(ellipse->PointInShape({0.0f, 20.0f}));
  EXPECT_FALSE(ellipse->PointInShape({1.0f, 0.0f}));
}

TEST_F(EntityShapesTest, PolygonAnswersTheSameWhicheverWayItsVerticesRun) {
  CEntityShapePoly* ccw = AddPolygon(kCounterClockwiseL);
  CEntityShapePoly* cw = AddPolygon(kClockwiseL);
  for (CEntityShapePoly* shape : {ccw, cw}) {
    shape->m_position = {-100.0f, 50.0f};
    shape->m_rotation = 30.0f;
  }
  const Matrix3 world = ccw->GetWorldMatrix();
  const Vector2 points[] = {{5, 5}, {15, 5}, {5, 15}, {15, 15}, {1, 1}, {19, 9}, {9, 19}, {11, 11}, {25, 5}, {-1, 5}};
  const bool inside[] = {true, true, true, false, true, true, true, false, false, false};
  for (size_t i = 0; i < std::size(points); ++i) {
    const Vector2 p = world.TransformPoint(points[i]);
    EXPECT_EQ(ccw->PointInShape(p), inside[i]) << points[i].x << "," << points[i].y;
    EXPECT_EQ(cw->PointInShape(p), inside[i]) << points[i].x << "," << points[i].y;
  }
  // From the right into the upper square's right side (x = 10 at y = 15).
  const Vector2 from = world.TransformPoint({30, 15}), to = world.TransformPoint({-10, 15});
  Vector2 hitA, normalA, hitB, normalB;
  const float a = ccw->SegmentCast(from, to, hitA, normalA);
  const float b = cw->SegmentCast(from, to, hitB, normalB);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  const Vector2 expectedHit = world.TransformPoint({10, 15});
  EXPECT_NEAR(hitA.x, expectedHit.x, 1e-3f);
  EXPECT_NEAR(hitA.y, expectedHit.y, 1e-3f);
  EXPECT_NEAR(normalA.x, normalB.x, 1e-5f);
  EXPECT_NEAR(normalA.y, normalB.y, 1e-5f);
  EXPECT_NEAR(normalA.Length(), 1.0f, 1e-5f);
  // Perpendicular to the hit edge, which runs along the shape's local y axis.
  const Vector2 edge = world.TransformVector({0, 1});
  EXPECT_NEAR(normalA.Dot(edge), 0.0f, 1e-4f);
}

TEST_F(EntityShapesTest, SegmentsStartingInsideHitAtOnceAndMissesReportNoHit) {
  CEntityShapePoly* shape = AddPolygon(kCounterClockwiseL);
  Vector2 hit, normal;
  EXPECT_EQ(shape->SegmentCast({5, 5}, {100, 100}, hit, normal), 0.0f);
  EXPECT_EQ(shape->SegmentCast({30, 30}, {40, 40}, hit, normal), CEntityShapeBase::kNoHit);
  // A segment that stops short of the outline does not touch it.
  EXPECT_EQ(shape->SegmentCast({40, 5}, {30, 5}, hit, normal), CEntityShapeBase::kNoHit);
  EXPECT_FLOAT_EQ(shape->SegmentCast({40, 5}, {0, 5}, hit, normal), 0.5f);
  EXPECT_EQ(hit, Vector2(20, 5));
  EXPECT_EQ(shape->GetLocalBounds(), Rect(0, 0, 20, 20));
  auto* empty = Add<CEntityShapePoly>(nullptr);
  empty->Start();
  EXPECT_FALSE(empty->PointInShape({0, 0}));
  EXPECT_TRUE(IsEmptyRect(empty->GetLocalBounds()));
}

TEST_F(EntityShapesTest, ColinearVertexIsDroppedAndChangesNoAnswer) {
  LogCapture logs;
  CEntityShapePoly* withMiddle = AddPolygon({{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}});
  EXPECT_EQ(logs.Count("Removed 1 colinear vertices from shape (5 -> 4)\n"), 1);
  CEntityShapePoly* plain = AddPolygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
  for (Vector2 p : {Vector2{10, 0}, Vector2{10, -0.1f}, Vector2{20, 20}, Vector2{5, 19}, Vector2{21, 5}})
    EXPECT_EQ(withMiddle->PointInShape(p), plain->PointInShape(p)) << p.x << "," << p.y;
  Vector2 hitA, normalA, hitB, normalB;
  EXPECT_EQ(withMiddle->SegmentCast({10, -10}, {10, 10}, hitA, normalA),
            plain->SegmentCast({10, -10}, {10, 10}, hitB, normalB));
  EXPECT_EQ(hitA, hitB);
}

namespace {
struct DrawRecorder : DebugDrawSink {
  void DebugLine(Vector2, Vector2, uint32_t) override { ++lines; }
  void DebugText(const Matrix3&, const char*) override {}
  void DebugFill(const Vector2* points, uint32_t count, uint32_t color) override {
    fills.push_back(color);
    firstPoints.push_back(count ? points[0] : Vector2());
  }
  int lines = 0;
  std::vector<uint32_t> fills;
  std::vector<Vector2> firstPoints;
};
}  // namespace

TEST_F(EntityShapesTest, DebugDrawingShowsTheArea) {
  DrawRecorder sink;
  const DrawContext draw{nullptr, nullptr, 0, &sink};
  auto* rect = Add<CEntityShapeRect>(nullptr);
  rect->m_position = {100.0f, 0.0f};
  rect->DebugDraw(draw, 0);
  ASSERT_EQ(sink.fills, std::vector<uint32_t>{0x44FF00FFu});
  EXPECT_EQ(sink.firstPoints[0], Vector2(68.0f, -32.0f));
  Add<CEntityShapeEllipse>(nullptr)->DebugDraw(draw, 0);
  EXPECT_EQ(sink.fills.size(), 2u);
  CEntityShapePoly* polygon = AddPolygon(kCounterClockwiseL);
  polygon->DebugDraw(draw, 0);
  EXPECT_EQ(sink.lines, 0);  // outlines only with flag 0x2
  polygon->DebugDraw(draw, 0x2);
  EXPECT_GE(sink.lines, 6);
}
