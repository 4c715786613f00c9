#include <cstddef>
#include <cstdint>

#include "core/Polygon.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

// Pairs of signed bytes are the vertices (small integers, so colinear and
// repeated points are common); the pieces must be convex, counter-clockwise,
// 3 to 8 vertices long and name only real vertices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Polygon polygon;
  for (size_t i = 0; i + 1 < size && polygon.vertices.Count() < 200; i += 2)
    polygon.vertices.Append({float(int8_t(data[i])), float(int8_t(data[i + 1]))});
  const bool ok = PreparePolygon(polygon);
  VG_FUZZ_CHECK(ok == (polygon.PieceCount() > 0));
  for (uint32_t piece = 0; piece < polygon.PieceCount(); ++piece) {
    const uint32_t begin = polygon.PieceBegin(piece), end = polygon.PieceEnd(piece), k = end - begin;
    VG_FUZZ_CHECK(k >= 3 && k <= Polygon::kMaxPieceVertices);
    for (uint32_t i = 0; i < k; ++i) {
      VG_FUZZ_CHECK(polygon.indices[begin + i] < polygon.vertices.Count());
      const Vector2 a = polygon.vertices[polygon.indices[begin + i]];
      const Vector2 b = polygon.vertices[polygon.indices[begin + (i + 1) % k]];
      const Vector2 c = polygon.vertices[polygon.indices[begin + (i + 2) % k]];
      VG_FUZZ_CHECK((b - a).Cross(c - b) >= 0.0f);
    }
  }
  return 0;
}
