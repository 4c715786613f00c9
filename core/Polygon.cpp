#include "core/Polygon.h"

#include <algorithm>
#include <vector>

#include "core/LogSystem.h"

namespace {

// Ears thinner than this (twice the triangle's area) are not clipped.
constexpr float kEarTolerance = 0.00001f;

float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b - a).Cross(c - a); }

// The kept vertices, starting with vertex 1 and ending with vertex 0; each test
// uses the outline's own neighbours, dropped or not.
std::vector<uint16_t> DropColinearVertices(const Polygon& polygon, uint32_t& removed) {
  const GrowableArray<Vector2>& v = polygon.vertices;
  const uint32_t n = v.Count();
  std::vector<uint16_t> ring;
  ring.reserve(n);
  removed = 0;
  for (uint32_t k = 1; k <= n; ++k) {
    if (Cross(v[k - 1], v[k % n], v[(k + 1) % n]) != 0.0f)
      ring.push_back(uint16_t(k % n));
    else
      ++removed;
  }
  return ring;
}

float SignedArea(const GrowableArray<Vector2>& v) {
  float sum = 0.0f;
  for (uint32_t i = 0; i < v.Count(); ++i) {
    const Vector2 previous = v[i == 0 ? v.Count() - 1 : i - 1];
    sum += previous.x * v[i].y - previous.y * v[i].x;
  }
  return sum * 0.5f;
}

bool InsideOrOnEdges(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
  return (c - b).Cross(q - b) >= 0.0f && (a - c).Cross(q - c) >= 0.0f && (b - a).Cross(q - a) >= 0.0f;
}

bool IsEar(const Polygon& polygon, const std::vector<uint16_t>& ring, uint32_t c, uint32_t i1, uint32_t i2) {
  const Vector2 a = polygon.vertices[ring[c]], b = polygon.vertices[ring[i1]], cc = polygon.vertices[ring[i2]];
  if (Cross(a, b, cc) < kEarTolerance) return false;
  for (uint32_t j = 0; j < ring.size(); ++j) {
    if (j == c || j == i1 || j == i2) continue;
    if (InsideOrOnEdges(polygon.vertices[ring[j]], a, b, cc)) return false;
  }
  return true;
}

bool LastPieceIsConvex(const Polygon& polygon) {
  const uint32_t start = polygon.pieceStarts[polygon.pieceStarts.Count() - 1], k = polygon.indices.Count() - start;
  for (uint32_t i = 0; i < k; ++i) {
    const Vector2 p0 = polygon.vertices[polygon.indices[start + i]];
    const Vector2 p1 = polygon.vertices[polygon.indices[start + (i + 1) % k]];
    const Vector2 p2 = polygon.vertices[polygon.indices[start + (i + 2) % k]];
    if ((p1 - p0).Cross(p2 - p1) < 0.0f) return false;
  }
  return true;
}

void StartPiece(Polygon& polygon, uint16_t a, uint16_t b, uint16_t c) {
  polygon.pieceStarts.Append(uint16_t(polygon.indices.Count()));
  polygon.indices.Append(a);
  polygon.indices.Append(b);
  polygon.indices.Append(c);
}

// Adds the ear (ring[c], ring[i1], ring[i2]) to the current fan when it keeps
// the fan convex and within the vertex limit, else starts a new piece with it.
void AddEar(Polygon& polygon, uint16_t a, uint16_t b, uint16_t c, bool newPiece) {
  if (newPiece) {
    StartPiece(polygon, a, b, c);
    return;
  }
  polygon.indices.Append(c);
  const uint32_t size = polygon.indices.Count() - polygon.pieceStarts.Last();
  if (size > Polygon::kMaxPieceVertices || !LastPieceIsConvex(polygon)) {
    polygon.indices.RemoveAt(polygon.indices.Count() - 1);
    StartPiece(polygon, a, b, c);
  }
}

bool ClipEars(Polygon& polygon, std::vector<uint16_t>& ring) {
  uint32_t m = uint32_t(ring.size()), c = 0, guard = 2 * m;
  bool newPiece = true;
  while (m > 2) {
    if (guard == 0) return false;  // no ear in two rounds of the ring
    --guard;
    const uint32_t i1 = (c + 1) % m, i2 = (c + 2) % m;
    if (!IsEar(polygon, ring, c, i1, i2)) {
      newPiece = true;
      c = i1;
      continue;
    }
    AddEar(polygon, ring[c], ring[i1], ring[i2], newPiece);
    newPiece = false;
    ring.erase(ring.begin() + i1);
    --m;
    if (i1 < c) --c;
    guard = 2 * m;
  }
  return true;
}

void RemoveIndex(Polygon& polygon, uint32_t piece, uint32_t position) {
  polygon.indices.RemoveAt(position);
  for (uint32_t later = piece + 1; later < polygon.pieceStarts.Count(); ++later) --polygon.pieceStarts[later];
}

void RemovePiece(Polygon& polygon, uint32_t piece) {
  const uint32_t begin = polygon.PieceBegin(piece);
  for (uint32_t left = polygon.PieceEnd(piece) - begin; left > 0; --left) RemoveIndex(polygon, piece, begin);
  polygon.pieceStarts.RemoveAt(piece);
}

// Takes exactly colinear vertices out of every piece and drops pieces that are
// left with fewer than 3 vertices.
void TidyPieces(Polygon& polygon) {
  for (uint32_t piece = 0; piece < polygon.PieceCount();) {
    const uint32_t begin = polygon.PieceBegin(piece);
    uint32_t k = polygon.PieceEnd(piece) - begin;
    for (uint32_t i = 0; i < k && k >= 3;) {
      const Vector2 a = polygon.vertices[polygon.indices[begin + i]];
      const Vector2 b = polygon.vertices[polygon.indices[begin + (i + 1) % k]];
      const Vector2 c = polygon.vertices[polygon.indices[begin + (i + 2) % k]];
      if (Cross(a, b, c) == 0.0f) {
        RemoveIndex(polygon, piece, begin + (i + 1) % k);
        --k;
      } else {
        ++i;
      }
    }
    if (k < 3)
      RemovePiece(polygon, piece);
    else
      ++piece;
  }
}

void ClearPieces(Polygon& polygon) {
  polygon.indices.Clear();
  polygon.pieceStarts.Clear();
}

}  // namespace

bool PreparePolygon(Polygon& polygon, uint32_t* removedCount) {
  ClearPieces(polygon);
  if (removedCount) *removedCount = 0;
  const uint32_t n = polygon.vertices.Count();
  // 1. Enough vertices, and few enough for 16-bit vertex numbers.
  if (n < 3 || n > Polygon::kMaxVertices) return false;
  // 2. Colinear vertices.
  uint32_t removed = 0;
  std::vector<uint16_t> ring = DropColinearVertices(polygon, removed);
  if (removed > 0)
    Log(kLogEditor, kLogDetailWarning, "Removed %d colinear vertices from shape (%d -> %d)\n", int(removed), int(n),
        int(n - removed));
  if (removedCount) *removedCount = removed;
  // 3. Counter-clockwise.
  if (SignedArea(polygon.vertices) < 0.0f) std::reverse(ring.begin(), ring.end());
  // 4. Ear clipping into convex fans; 5. tidying.
  if (!ClipEars(polygon, ring)) {
    ClearPieces(polygon);
    return false;
  }
  TidyPieces(polygon);
  return polygon.PieceCount() > 0;
}
