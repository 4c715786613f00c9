// Polygon preparation over float vertices of any bit pattern (NaN, infinities,
// huge and tiny values) and up to 70 000 of them: preparation ends, and the
// pieces it keeps name real vertices, 3 to 8 of them each.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/Polygon.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Polygon polygon;
  // The first byte repeats the input's vertices to reach very long outlines.
  const uint32_t repeats = data[0] == 0xff ? 70000u / uint32_t(size / 8 + 1) + 1 : 1;
  for (uint32_t r = 0; r < repeats && polygon.vertices.Count() < 70000; ++r)
    for (size_t i = 1; i + 8 <= size && polygon.vertices.Count() < 70000; i += 8) {
      Vector2 vertex;
      memcpy(&vertex.x, data + i, 4);
      memcpy(&vertex.y, data + i + 4, 4);
      polygon.vertices.Append(vertex);
    }
  const bool ok = PreparePolygon(polygon);
  VG_FUZZ_CHECK(ok == (polygon.PieceCount() > 0));
  for (uint32_t piece = 0; piece < polygon.PieceCount(); ++piece) {
    const uint32_t k = polygon.PieceEnd(piece) - polygon.PieceBegin(piece);
    VG_FUZZ_CHECK(k >= 3 && k <= Polygon::kMaxPieceVertices);
    for (uint32_t i = polygon.PieceBegin(piece); i < polygon.PieceEnd(piece); ++i)
      VG_FUZZ_CHECK(polygon.indices[i] < polygon.vertices.Count());
  }
  return 0;
}
