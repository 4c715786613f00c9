#include "tools/vgtool/ShapeCommands.h"

#include <cstdio>
#include <cstdlib>

#include "core/Polygon.h"

namespace {

// Reads "x;y", the text form of a vertex.
bool ParseVertex(const char* text, Vector2& vertex) {
  char* end = nullptr;
  vertex.x = strtof(text, &end);
  if (end == text || *end != ';') return false;
  const char* y = end + 1;
  vertex.y = strtof(y, &end);
  return end != y && *end == '\0';
}

}  // namespace

// Prepares the polygon given as vertices and prints "removed N" when colinear
// vertices were dropped, then each convex piece's vertex numbers, or "failed".
int RunPolygon(int argc, char** argv) {
  Polygon polygon;
  if (argc == 0) {
    fprintf(stderr, "usage: vgtool polygon X;Y X;Y ...\n");
    return 2;
  }
  for (int i = 0; i < argc; ++i) {
    Vector2 vertex;
    if (!ParseVertex(argv[i], vertex)) {
      fprintf(stderr, "vgtool: polygon: '%s' is not a vertex X;Y\nusage: vgtool polygon X;Y X;Y ...\n", argv[i]);
      return 2;
    }
    polygon.vertices.Append(vertex);
  }
  uint32_t removed = 0;
  const bool prepared = PreparePolygon(polygon, &removed);
  if (removed > 0) printf("removed %u\n", removed);
  if (!prepared) {
    printf("failed\n");
    return 1;
  }
  for (uint32_t piece = 0; piece < polygon.PieceCount(); ++piece) {
    for (uint32_t i = polygon.PieceBegin(piece); i < polygon.PieceEnd(piece); ++i)
      printf(i == polygon.PieceBegin(piece) ? "%u" : " %u", polygon.indices[i]);
    printf("\n");
  }
  return 0;
}
