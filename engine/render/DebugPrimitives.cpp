/*
 * Each shape reserves vertices in the frame's stream, fills them and records a command that reads
 * them through a prebuilt index buffer. Reserving comes first, so a full stream leaves no command
 * pointing at missing vertices. DebugLines differs in leaving the vertices for its caller to fill.
 * Text takes another path: it is formatted here and handed to the drawer set beforehand.
 */
#include "engine/render/DebugPrimitives.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/render/RenderTables.h"

namespace {
constexpr uint32_t kDebugSlot = 1;
constexpr uint32_t kCircleLines = 16;
constexpr uint32_t kDiscTriangles = 14;
constexpr float kTwoPi = 6.28318530718f;

void SetVertex(VertexDebug& vertex, Vector2 p, uint32_t color) { vertex = {p.x, p.y, 0.0f, color}; }

// Step 0 lies at +x from the centre and the angle grows towards +y: step 4 of 16 is a quarter
// turn, (center.x, center.y + radius) up to rounding. steps must not be 0.
Vector2 OnCircle(Vector2 center, float radius, uint32_t step, uint32_t steps) {
  const float angle = kTwoPi * static_cast<float>(step) / static_cast<float>(steps);
  return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}
}  // namespace

const char* const DebugPrimitives::kDebugFontNames[kDebugFontCount] = {"debug", "arial", "arial_bold"};

// Expects the vertices to be reserved already. Index buffers are read from their start, and
// firstVertex selects the part of the stream that the indices apply to. primitiveCount is stored
// in 16 bits, so callers must keep it within 65535.
DrawCommand* DebugPrimitives::AddDebugCommand(RenderContext& context, const void* source, uint32_t indexBuffer,
                                              uint16_t kind, uint32_t primitiveCount, uint32_t firstVertex,
                                              BlendMode blend, const Matrix4* matrix) {
  DrawCommand* command = recorder.AddCommand(context, kDebugSlot, source, 0);
  command->indexBuffer = indexBuffer;
  command->vertexBuffer = context.vertexBuffer;
  command->blendMode = blend;
  command->textureEnvMode = 0;
  command->layer = kDebugLayer;
  command->vertexFormat = tables.DebugFormat();
  command->firstVertex = firstVertex;
  command->firstIndex = 0;
  command->primitiveCount = static_cast<uint16_t>(primitiveCount);
  command->primitiveKind = kind;
  command->matrix = matrix ? recorder.AddMatrix(context, *matrix) : 0;
  return command;
}

// Returns two vertices per line, which the caller must fill, since the commands recorded here
// already refer to them. On nullptr nothing was recorded.
VertexDebug* DebugPrimitives::DebugLines(RenderContext& context, uint32_t lineCount) {
  uint32_t first = 0;
  VertexDebug* vertices = recorder.AllocVertices<VertexDebug>(context, first, lineCount * 2);
  if (!vertices) return nullptr;
  // The line buffer holds 1024 lines: longer lists become several commands.
  for (uint32_t done = 0; done < lineCount; done += StaticIndexData::kLineCount) {
    const uint32_t count = std::min(lineCount - done, StaticIndexData::kLineCount);
    // 2500 lines become commands of 1024, 1024 and 452 lines, starting at first, first + 2048 and
    // first + 4096.
    AddDebugCommand(context, nullptr, tables.LineIndexBuffer(), kPrimitiveLines, count, first + done * 2, kBlendNone,
                    nullptr);
  }
  return vertices;
}

// Three separate lines: the shaft and two head strokes meeting at the tip. From (0, 0) to (10, 0)
// with headSize 2, back is (8, 0) and the strokes end at (8, 1) and (8, -1).
void DebugPrimitives::DebugArrow(RenderContext& context, Vector2 from, Vector2 to, float headSize, const Color& color,
                                 const void* source) {
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, 6);
  if (!v) return;
  const uint32_t packed = PackVertexColor(color);
  const Vector2 along = to - from;
  const float length = along.Length();
  // Equal end points give no direction, and dividing by their zero length would spoil the
  // coordinates, so the head then points along +x.
  const Vector2 direction = length > 0.0f ? along / length : Vector2{1, 0};
  const Vector2 side{-direction.y, direction.x};
  const Vector2 back = to - direction * headSize;
  SetVertex(v[0], from, packed);
  SetVertex(v[1], to, packed);
  SetVertex(v[2], to, packed);
  SetVertex(v[3], back + side * (headSize * 0.5f), packed);
  SetVertex(v[4], to, packed);
  SetVertex(v[5], back - side * (headSize * 0.5f), packed);
  AddDebugCommand(context, source, tables.LineIndexBuffer(), kPrimitiveLines, 3, first, kBlendNone, nullptr);
}

// colors is indexed in vertex order, so colors[2] belongs to the corner (x0, y1).
void DebugPrimitives::DebugRect(RenderContext& context, float x0, float x1, float y0, float y1, const Color colors[4],
                                const Matrix4* matrix, const void* source) {
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, 4);
  if (!v) return;
  // Quad vertex order: bottom-left, bottom-right, top-left, top-right.
  SetVertex(v[0], {x0, y0}, PackVertexColor(colors[0]));
  SetVertex(v[1], {x1, y0}, PackVertexColor(colors[1]));
  SetVertex(v[2], {x0, y1}, PackVertexColor(colors[2]));
  SetVertex(v[3], {x1, y1}, PackVertexColor(colors[3]));
  AddDebugCommand(context, source, tables.QuadIndexBuffer(1), kPrimitiveTriangles, 2, first, kBlendBlended, matrix);
}

// Four edges share four corners through the outline index buffer, so eight end points need not be
// stored. The corners go row by row as in DebugRect, not round the edge, and must stay in the
// order that buffer expects.
void DebugPrimitives::DebugRectOutline(RenderContext& context, float x0, float x1, float y0, float y1,
                                       const Color& color, const Matrix4* matrix, const void* source) {
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, 4);
  if (!v) return;
  const uint32_t packed = PackVertexColor(color);
  SetVertex(v[0], {x0, y0}, packed);
  SetVertex(v[1], {x1, y0}, packed);
  SetVertex(v[2], {x0, y1}, packed);
  SetVertex(v[3], {x1, y1}, packed);
  AddDebugCommand(context, source, tables.QuadOutlineIndexBuffer(), kPrimitiveLines, 4, first, kBlendNone, matrix);
}

// Lines take their vertices in pairs, so neighbouring segments each store the point they share: 16
// lines use 32 vertices. The last one ends at step 16, a full turn, which closes the ring.
void DebugPrimitives::DebugCircle(RenderContext& context, Vector2 center, float radius, const Color& color,
                                  const Matrix4* matrix, const void* source) {
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, kCircleLines * 2);
  if (!v) return;
  const uint32_t packed = PackVertexColor(color);
  for (uint32_t i = 0; i < kCircleLines; ++i) {
    SetVertex(v[2 * i], OnCircle(center, radius, i, kCircleLines), packed);
    SetVertex(v[2 * i + 1], OnCircle(center, radius, i + 1, kCircleLines), packed);
  }
  AddDebugCommand(context, source, tables.LineIndexBuffer(), kPrimitiveLines, kCircleLines, first, kBlendNone, matrix);
}

// A fan round the centre: 14 triangles need the centre and 15 rim points, 16 vertices in all. The
// loop includes i == kDiscTriangles to repeat the first rim point, without which the last triangle
// would lack a corner.
void DebugPrimitives::DebugDisc(RenderContext& context, Vector2 center, float radius, const Color& color,
                                const Matrix4* matrix, const void* source) {
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, kDiscTriangles + 2);
  if (!v) return;
  const uint32_t packed = PackVertexColor(color);
  SetVertex(v[0], center, packed);
  for (uint32_t i = 0; i <= kDiscTriangles; ++i)
    SetVertex(v[i + 1], OnCircle(center, radius, i, kDiscTriangles), packed);
  AddDebugCommand(context, source, tables.FanIndexBuffer(), kPrimitiveTriangles, kDiscTriangles, first, kBlendBlended,
                  matrix);
}

// The points form a fan in the order given, so they must run round the outline; five points make
// three triangles. Counts outside the accepted range draw nothing and log nothing.
void DebugPrimitives::DebugPolygon(RenderContext& context, const Vector2* points, uint32_t count, const Color& color) {
  if (count < 3 || count > StaticIndexData::kFanTriangles + 2) return;
  uint32_t first = 0;
  VertexDebug* v = recorder.AllocVertices<VertexDebug>(context, first, count);
  if (!v) return;
  const uint32_t packed = PackVertexColor(color);
  for (uint32_t i = 0; i < count; ++i) SetVertex(v[i], points[i], packed);
  AddDebugCommand(context, nullptr, tables.FanIndexBuffer(), kPrimitiveTriangles, count - 2, first, kBlendBlended,
                  nullptr);
}

// Uses the caller's slot, unlike the shapes. With no drawer set or an unknown font it returns
// before formatting the text or adding a matrix.
void DebugPrimitives::DebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y,
                                const Color& color, const Matrix4* matrix, const char* format, ...) {
  if (!debugTextDrawer || font >= kDebugFontCount) return;
  char text[1024];
  va_list args;
  va_start(args, format);
  // Keeps at most 1023 characters and the terminator; longer text is cut.
  vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  const uint16_t matrixIndex = matrix ? recorder.AddMatrix(context, *matrix) : 0;
  // text is a local buffer, so a drawer must copy whatever it needs after this call.
  debugTextDrawer->DrawDebugText(context, font, slot, x, y, PackVertexColor(color), matrixIndex, text);
}
