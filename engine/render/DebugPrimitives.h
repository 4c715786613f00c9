#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Vector2.h"
#include "engine/render/BlendMode.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/VertexFormat.h"

class RenderTables;

// Draws debug text at layer 1023 of the given slot. The text renderer implements
// it and owns the debug fonts (DebugPrimitives::kDebugFontNames), loaded once
// resources are up.
class DebugTextDrawer {
 public:
  virtual ~DebugTextDrawer() = default;
  virtual void DrawDebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y,
                             uint32_t packedColor, uint16_t matrix, const char* text) = 0;
};

// Debug primitives recorded into a frame: slot 1, layer 1023, no texture. Lines
// use blend None, filled shapes Blended. matrix nullptr means the identity.
class DebugPrimitives {
 public:
  static constexpr uint32_t kDebugFontCount = 3;
  // The debug fonts by index: 0 "debug", 1 "arial", 2 "arial_bold".
  static const char* const kDebugFontNames[kDebugFontCount];

  DebugPrimitives(const RenderTables& tables, const FrameRecorder& recorder) : tables(tables), recorder(recorder) {}

  VertexDebug* DebugLines(RenderContext& context, uint32_t lineCount);
  void DebugArrow(RenderContext& context, Vector2 from, Vector2 to, float headSize, const Color& color,
                  const void* source);
  void DebugRect(RenderContext& context, float x0, float x1, float y0, float y1, const Color colors[4],
                 const Matrix4* matrix, const void* source);
  void DebugRectOutline(RenderContext& context, float x0, float x1, float y0, float y1, const Color& color,
                        const Matrix4* matrix, const void* source);
  void DebugCircle(RenderContext& context, Vector2 center, float radius, const Color& color, const Matrix4* matrix,
                   const void* source);
  void DebugDisc(RenderContext& context, Vector2 center, float radius, const Color& color, const Matrix4* matrix,
                 const void* source);
  // A filled convex polygon of count points (3..514) in one colour.
  void DebugPolygon(RenderContext& context, const Vector2* points, uint32_t count, const Color& color);
  void DebugText(RenderContext& context, uint32_t font, uint32_t slot, float x, float y, const Color& color,
                 const Matrix4* matrix, const char* format, ...) __attribute__((format(printf, 9, 10)));
  void SetDebugTextDrawer(DebugTextDrawer* drawer) { debugTextDrawer = drawer; }

 private:
  DrawCommand* AddDebugCommand(RenderContext& context, const void* source, uint32_t indexBuffer, uint16_t kind,
                               uint32_t primitiveCount, uint32_t firstVertex, BlendMode blend, const Matrix4* matrix);

  const RenderTables& tables;
  const FrameRecorder& recorder;
  DebugTextDrawer* debugTextDrawer = nullptr;
};
