#pragma once

#include <cstdint>

#include "core/GrowableArray.h"
#include "core/Vector2.h"

// An outline and, once prepared, its convex pieces. Each piece is a run of
// indices (vertex numbers) listed counter-clockwise; piece p runs from
// pieceStarts[p] to the next start, the last to the end of indices.
struct Polygon {
  static constexpr uint32_t kMaxPieceVertices = 8;
  // Vertex numbers and piece starts are 16-bit; with at most 3 indices per
  // clipped ear, this many vertices always fit.
  static constexpr uint32_t kMaxVertices = 65535 / 3;

  GrowableArray<Vector2> vertices;
  GrowableArray<uint16_t> indices;
  GrowableArray<uint16_t> pieceStarts;

  uint32_t PieceCount() const { return pieceStarts.Count(); }
  uint32_t PieceBegin(uint32_t piece) const { return pieceStarts[piece]; }
  uint32_t PieceEnd(uint32_t piece) const {
    return piece + 1 < pieceStarts.Count() ? pieceStarts[piece + 1] : indices.Count();
  }
};

// Splits the outline into convex pieces. Colinear vertices are dropped (with a
// log line), the ring is made counter-clockwise, ears are clipped and merged
// into fans while the fan stays convex and within 8 vertices, and exactly
// colinear vertices are then taken out of each piece; pieces left with fewer
// than 3 vertices are dropped. Fails, leaving no pieces, for fewer than 3
// vertices, more than kMaxVertices, an outline that cannot be clipped (self-
// intersecting, or degenerate beyond the tolerance) or one that leaves no
// piece. removedCount, when given, receives the number of colinear vertices
// dropped.
bool PreparePolygon(Polygon& polygon, uint32_t* removedCount = nullptr);
