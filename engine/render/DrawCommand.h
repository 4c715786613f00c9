#pragma once

#include <cstdint>

// Primitive kinds a command can draw; other values draw nothing.
enum PrimitiveKind : uint16_t {
  kPrimitiveTriangles = 0,  // GL_TRIANGLES, 3 indices each
  kPrimitiveLines = 3,      // GL_LINES, 2 indices each
  kPrimitivePoints = 6,     // GL_POINTS, 1 index each
};

// Indices each primitive of the kind takes; 0 for kinds that draw nothing.
constexpr uint32_t IndicesPerPrimitive(uint32_t kind) {
  return kind == kPrimitiveTriangles ? 3 : kind == kPrimitiveLines ? 2 : kind == kPrimitivePoints ? 1 : 0;
}

// One draw of a frame: a range of an index buffer over vertices of the frame's
// vertex stream, with its render state. Appended zeroed by AddCommand.
struct DrawCommand {
  uint32_t indexBuffer;    // GL element buffer: a static buffer or the dynamic stream
  uint32_t vertexBuffer;   // GL array buffer: the frame's vertex stream
  uint8_t blendMode;       // BlendMode; only the low 4 bits count
  uint8_t textureEnvMode;  // TextureEnvMode
  uint32_t texture1;       // GL name of the second texture (unit 1), 0 if none
  uint32_t texture0;       // GL name of the first texture (unit 0)
  uint16_t layer;          // draw order inside the slot, compared unsigned; debug uses 1023
  uint16_t vertexFormat;   // id from RegisterVertexFormat
  uint32_t firstVertex;    // in units of the format's stride
  uint32_t firstIndex;     // offset into the index buffer, in indices
  uint16_t primitiveCount;
  uint16_t primitiveKind;  // PrimitiveKind
  uint16_t source;         // index into the frame's source list, 0 when none
  uint16_t matrix;         // index into the frame's model matrix list, 0 = identity
};

constexpr uint16_t kDebugLayer = 1023;

// Whether two commands look the same to the pipeline: textures, combine mode,
// blend and primitive kind (the slot and its scissor aside).
inline bool SameVisibleState(const DrawCommand& a, const DrawCommand& b) {
  return a.texture0 == b.texture0 && a.texture1 == b.texture1 && a.textureEnvMode == b.textureEnvMode &&
         (a.blendMode & 15) == (b.blendMode & 15) && a.primitiveKind == b.primitiveKind;
}
