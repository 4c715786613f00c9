/*
 * Checks PreparePolygon, which splits an outline into convex, counter-clockwise pieces. Pieces are
 * ranges in a shared index list that points into the unchanged vertex array, so expected results
 * are written as original vertex numbers. Where the exact split does not matter, helpers measure
 * area and overlap instead. Bad outlines have to return false and leave no pieces behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Polygon.h"
#include "tests/support/LogCapture.h"

namespace {

// List order becomes the vertex number that the expected pieces refer to.
Polygon MakePolygon(std::initializer_list<Vector2> points) {
  Polygon polygon;
  for (Vector2 p : points) polygon.vertices.Append(p);
  return polygon;
}

// Expands the half-open ranges from PieceBegin to PieceEnd into nested lists, so that a whole
// split can be compared at once.
std::vector<std::vector<int>> Pieces(const Polygon& polygon) {
  std::vector<std::vector<int>> pieces;
  for (uint32_t p = 0; p < polygon.PieceCount(); ++p) {
    pieces.emplace_back();
    for (uint32_t i = polygon.PieceBegin(p); i < polygon.PieceEnd(p); ++i) pieces.back().push_back(polygon.indices[i]);
  }
  return pieces;
}

// Shoelace formula: the sign gives the direction, positive for counter-clockwise. For the unit
// square listed as 1, 2, 3, 0 the terms are 1, 1, 0 and 0, and half their sum is 1.
float PieceArea(const Polygon& polygon, uint32_t piece) {
  float sum = 0.0f;
  const uint32_t begin = polygon.PieceBegin(piece), end = polygon.PieceEnd(piece);
  for (uint32_t i = begin; i < end; ++i) {
    const Vector2 a = polygon.vertices[polygon.indices[i]];
    // After the last index the edge closes back to the first one of the piece, not of the whole
    // index list.
    const Vector2 b = polygon.vertices[polygon.indices[i + 1 < end ? i + 1 : begin]];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum * 0.5f;
}

// How many points of a 0.1 lattice over [0, 5]² lie strictly inside more than one piece.
int OverlappingSamples(const Polygon& polygon) {
  auto inside = [&](uint32_t piece, Vector2 q) {
    const uint32_t begin = polygon.PieceBegin(piece), end = polygon.PieceEnd(piece);
    for (uint32_t i = begin; i < end; ++i) {
      const Vector2 a = polygon.vertices[polygon.indices[i]];
      const Vector2 b = polygon.vertices[polygon.indices[i + 1 < end ? i + 1 : begin]];
      // In a counter-clockwise convex piece an inner point lies to the left of every edge. A zero
      // cross product counts as outside, so points on an edge shared by two pieces are not
      // reported as overlap.
      if ((b - a).Cross(q - a) <= 0.0f) return false;
    }
    return true;
  };
  int overlapping = 0;
  // Starting half a step in gives 50 samples per axis and keeps them off the whole-number
  // coordinates where the tested outlines have their corners.
  for (float x = 0.05f; x < 5.0f; x += 0.1f)
    for (float y = 0.05f; y < 5.0f; y += 0.1f) {
      int covering = 0;
      for (uint32_t p = 0; p < polygon.PieceCount(); ++p) covering += inside(p, {x, y});
      if (covering > 1) ++overlapping;
    }
  return overlapping;
}

}  // namespace

TEST(PolygonTest, ColinearVertexIsDroppedWithItsLogLine) {
  Polygon square = MakePolygon({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}});
  LogCapture logs;
  uint32_t removed = 0;
  ASSERT_TRUE(PreparePolygon(square, &removed));
  EXPECT_EQ(removed, 1u);
  EXPECT_TRUE(logs.Contains("Removed 1 colinear vertices from shape (5 -> 4)\n"));
  // Vertex 1 lies halfway along the bottom edge and is left out of the piece. The others keep
  // their numbers, so indices still fit the original array.
  EXPECT_EQ(Pieces(square), (std::vector<std::vector<int>>{{2, 3, 4, 0}}));
}

TEST(PolygonTest, ClockwiseSquareIsListedCounterClockwise) {
  Polygon counterClockwise = MakePolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  Polygon clockwise = MakePolygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  ASSERT_TRUE(PreparePolygon(counterClockwise));
  ASSERT_TRUE(PreparePolygon(clockwise));
  ASSERT_EQ(counterClockwise.PieceCount(), 1u);
  ASSERT_EQ(clockwise.PieceCount(), 1u);
  EXPECT_GT(PieceArea(counterClockwise, 0), 0.99f);
  EXPECT_GT(PieceArea(clockwise, 0), 0.99f);
  EXPECT_EQ(Pieces(counterClockwise), (std::vector<std::vector<int>>{{1, 2, 3, 0}}));
  // The clockwise input is listed backwards: 0, 3, 2, 1 visits (0,0), (1,0), (1,1), (0,1).
  EXPECT_EQ(Pieces(clockwise), (std::vector<std::vector<int>>{{0, 3, 2, 1}}));
}

TEST(PolygonTest, ConvexTenGonSplitsIntoPiecesOfAtMostEight) {
  Polygon polygon;
  for (int i = 0; i < 10; ++i)
    polygon.vertices.Append({std::cos(float(i) * 0.6283185f) * 10.0f, std::sin(float(i) * 0.6283185f) * 10.0f});
  ASSERT_TRUE(PreparePolygon(polygon));
  // The first piece takes the limit of eight vertices. The remainder reuses 1 and 8, the ends of
  // the cut, together with 9 and 0.
  EXPECT_EQ(Pieces(polygon), (std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6, 7, 8}, {1, 8, 9, 0}}));
}

// The lower 2 by 1 bar and the unit square above it give the area. The inward corner at (1,1)
// rules out a single convex piece, so at least two are expected.
TEST(PolygonTest, ConcaveOutlineBecomesConvexPiecesCoveringItsArea) {
  // An L of area 3.
  Polygon polygon = MakePolygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  ASSERT_TRUE(PreparePolygon(polygon));
  float area = 0.0f;
  for (uint32_t p = 0; p < polygon.PieceCount(); ++p) {
    const float pieceArea = PieceArea(polygon, p);
    EXPECT_GT(pieceArea, 0.0f);
    area += pieceArea;
    EXPECT_LE(polygon.PieceEnd(p) - polygon.PieceBegin(p), Polygon::kMaxPieceVertices);
    EXPECT_GE(polygon.PieceEnd(p) - polygon.PieceBegin(p), 3u);
  }
  // The tolerance allows for rounding when the piece areas are added.
  EXPECT_NEAR(area, 3.0f, 1e-5f);
  EXPECT_GE(polygon.PieceCount(), 2u);
}

TEST(PolygonTest, UnclippableOutlinesFailWithNoPieces) {
  const struct {
    const char* name;
    Polygon polygon;
  } cases[] = {
      {"bow tie", MakePolygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})},
      {"two vertices", MakePolygon({{0, 0}, {1, 1}})},
      {"all on one line", MakePolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}})},
      {"sliver below the tolerance", MakePolygon({{0, 0}, {1, 0}, {0.5f, 0.000001f}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The table is const and preparation changes the polygon, so a copy is used.
    Polygon polygon = c.polygon;
    // Stale indices and starts show that a failure clears the output instead of leaving earlier
    // pieces in place.
    polygon.indices.Append(7);  // left over from an earlier preparation
    polygon.pieceStarts.Append(0);
    EXPECT_FALSE(PreparePolygon(polygon));
    EXPECT_EQ(polygon.PieceCount(), 0u);
    EXPECT_EQ(polygon.indices.Count(), 0u);
  }
}

TEST(PolygonTest, OutlinesTouchingThemselvesNeverGiveOverlappingPieces) {
  // Each outline passes twice through one point, so some vertex lies exactly
  // on an edge of a candidate ear. Such an ear is refused: the outline either
  // fails with no pieces or is covered once.
  const struct {
    const char* name;
    Polygon polygon;
  } cases[] = {
      {"square with a hole through a slit",
       MakePolygon({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {1, 1}, {1, 3}, {3, 3}, {3, 1}, {1, 1}})},
      {"edge through a doubled vertex", MakePolygon({{1, 1}, {0, 0}, {2, 2}, {2, 3}, {0, 3}, {1, 1}, {3, 0}, {2, 3}})},
      {"fold back to a shared corner", MakePolygon({{0, 1}, {3, 0}, {2, 2}, {2, 3}, {1, 4}, {1, 2}, {2, 2}, {1, 4}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Polygon polygon = c.polygon;
    // Refusal is an accepted outcome here, but it must leave no pieces; otherwise the sampled
    // points may lie in at most one piece.
    if (!PreparePolygon(polygon)) {
      EXPECT_EQ(polygon.PieceCount(), 0u);
      continue;
    }
    EXPECT_EQ(OverlappingSamples(polygon), 0);
  }
}
