#include "engine/render/RenderSystem.h"

#include <GL/glew.h>

#include <algorithm>
#include <new>

#include "core/ConVars.h"
#include "core/LogSystem.h"

const char* const RenderSystem::kDebugFontNames[kDebugFontCount] = {"debug", "arial", "arial_bold"};

namespace {
float Kilobytes(size_t indexCount) { return static_cast<float>(indexCount * sizeof(uint16_t)) / 1024.0f; }

const char* GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

// The sort key, every part ascending and unsigned; first vertex keeps submission order.
bool SortsBefore(const DrawCommand& a, const DrawCommand& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.texture0 != b.texture0) return a.texture0 < b.texture0;
  if (a.texture1 != b.texture1) return a.texture1 < b.texture1;
  if (a.textureEnvMode != b.textureEnvMode) return a.textureEnvMode < b.textureEnvMode;
  if ((a.blendMode & 15) != (b.blendMode & 15)) return (a.blendMode & 15) < (b.blendMode & 15);
  if (a.vertexBuffer != b.vertexBuffer) return a.vertexBuffer < b.vertexBuffer;
  if (a.indexBuffer != b.indexBuffer) return a.indexBuffer < b.indexBuffer;
  return a.firstVertex < b.firstVertex;
}

bool SameStateForMerge(const DrawCommand& r, const DrawCommand& s) {
  return r.layer == s.layer && r.texture0 == s.texture0 && r.texture1 == s.texture1 &&
         r.textureEnvMode == s.textureEnvMode && (r.blendMode & 15) == (s.blendMode & 15) &&
         r.vertexBuffer == s.vertexBuffer && r.indexBuffer == s.indexBuffer && r.primitiveKind == s.primitiveKind &&
         r.vertexFormat == s.vertexFormat && r.matrix == s.matrix;
}
}  // namespace

RenderSystem::~RenderSystem() {
  if (initialized) Shutdown();
}

bool RenderSystem::Init() {
  if (initialized) Shutdown();
  Log(kLogRender, kLogInfo, "RenderSystem: Init...\n");
  if (glewInit() != GLEW_OK || !glGenBuffers || !glActiveTexture) {
    Log(kLogRender, kLogError, "RenderSystem: OpenGL is not available\n");
    return false;
  }
  live = true;
  cache.SetLive(true);
  Log(kLogRender, kLogInfo, "... GL_RENDERER: %s\n", GlString(GL_RENDERER));
  Log(kLogRender, kLogInfo, "... GL_VERSION: %s\n", GlString(GL_VERSION));
  Log(kLogRender, kLogInfo, "... GL_VENDOR: %s\n", GlString(GL_VENDOR));
  glEnable(GL_TEXTURE_2D);
  GLint maxTextureSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  Log(kLogRender, kLogInfo, "... GL_MAX_TEXTURE_SIZE: %d\n", maxTextureSize);
  RegisterStandardFormats(true);
  Log(kLogRender, kLogInfo, "RenderSystem: Genereting...\n");
  BuildStaticBuffers();
  glEnable(GL_POINT_SMOOTH);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_GENERATE_MIPMAP_HINT, GL_FASTEST);
  glAlphaFunc(GL_GREATER, 0.0f);
  RegisterStandardFormats(false);
  BuildRibbonBuffer();
  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTexture = CreateTexture(1, 1, 4, 32, false, white, 1, true, false);
  cache.Forget();
  initialized = true;
  return true;
}

void RenderSystem::InitHeadless() {
  if (initialized) Shutdown();
  live = false;
  cache.SetLive(false);
  RegisterStandardFormats(true);
  BuildStaticBuffers();
  RegisterStandardFormats(false);
  BuildRibbonBuffer();
  whiteTexture = NextStandInName();
  cache.Forget();
  initialized = true;
}

void RenderSystem::Shutdown() {
  if (!initialized) return;
  Log(kLogRender, kLogInfo, "RenderSystem: Shutdown...\n");
  if (live) {
    for (const IndexBufferInfo& info : indexBuffers) glDeleteBuffers(1, &info.name);
    glDeleteTextures(1, &whiteTexture);
  }
  indexBuffers.Clear();
  vertexFormats.Clear();
  initialized = false;
}

void RenderSystem::RegisterStandardFormats(bool first) {
  if (first) {
    vertexFormats.Clear();
    vertexFormats.Append(VertexFormat{});  // reserved empty entry 0
    const VertexFormat sprite = SpriteVertexFormat();
    const VertexFormat sprite2 = Sprite2VertexFormat();
    spriteFormat = RegisterVertexFormat(sprite.stride, sprite.enable, sprite.setup);
    sprite2Format = RegisterVertexFormat(sprite2.stride, sprite2.enable, sprite2.setup);
    return;
  }
  const VertexFormat textured3D = Vertex3DFormat();
  const VertexFormat debug = DebugVertexFormat();
  format3D = RegisterVertexFormat(textured3D.stride, textured3D.enable, textured3D.setup);
  debugFormat = RegisterVertexFormat(debug.stride, debug.enable, debug.setup);
}

uint16_t RenderSystem::RegisterVertexFormat(uint32_t stride, VertexEnableFunction enable, VertexSetupFunction setup) {
  for (uint32_t i = 1; i < vertexFormats.Count(); ++i) {
    const VertexFormat& known = vertexFormats[i];
    if (known.stride == stride && known.enable == enable && known.setup == setup) return static_cast<uint16_t>(i);
  }
  if (vertexFormats.Empty()) vertexFormats.Append(VertexFormat{});
  vertexFormats.Append(VertexFormat{setup, enable, stride});
  return static_cast<uint16_t>(vertexFormats.Count() - 1);
}

const VertexFormat& RenderSystem::GetVertexFormat(uint32_t id) const {
  static const VertexFormat kEmpty{};
  return id < vertexFormats.Count() ? vertexFormats[id] : kEmpty;
}

uint32_t RenderSystem::UploadIndexBuffer(const uint16_t* indices, uint32_t count) {
  uint32_t name = 0;
  if (live) {
    glGenBuffers(1, &name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, count * sizeof(uint16_t), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  } else {
    name = NextStandInName();
  }
  indexBuffers.Append({name, count});
  return name;
}

void RenderSystem::BuildStaticBuffers() {
  using namespace StaticIndexData;
  auto upload = [this](const std::vector<uint16_t>& indices) {
    return UploadIndexBuffer(indices.data(), static_cast<uint32_t>(indices.size()));
  };
  const std::vector<uint16_t> lines = Lines();
  lineBuffer = upload(lines);
  Log(kLogRender, kLogInfo, "... indicies for %d lines: %.2f KB\n", kLineCount, Kilobytes(lines.size()));
  const std::vector<uint16_t> triangleOutlines = TriangleOutlines();
  triangleOutlineBuffer = upload(triangleOutlines);
  Log(kLogRender, kLogInfo, "... indicies for %d tris lines: %.2f KB\n", kTriangleOutlineCount,
      Kilobytes(triangleOutlines.size()));
  const std::vector<uint16_t> quadOutlines = QuadOutlines();
  quadOutlineBuffer = upload(quadOutlines);
  Log(kLogRender, kLogInfo, "... indicies for %d quad lines: %.2f KB\n", kQuadOutlineCount,
      Kilobytes(quadOutlines.size()));
  std::fill(std::begin(quadBuffers), std::end(quadBuffers), 0u);
  const std::vector<uint16_t> quads = Quads();
  quadBuffers[0] = upload(quads);
  Log(kLogRender, kLogInfo, "... indicies for %d quads(%dx%d): %.2f KB\n", kQuadCount, 1, 1, Kilobytes(quads.size()));
  for (uint32_t width : kGridWidths) {
    const std::vector<uint16_t> grid = QuadGrid(width);
    quadBuffers[width - 1] = upload(grid);
    Log(kLogRender, kLogInfo, "... indicies for %d quads(%dx%d): %.2f KB\n", 1, width, kGridRows,
        Kilobytes(grid.size()));
  }
  const std::vector<uint16_t> halo = Halo();
  haloBuffer = upload(halo);
  Log(kLogRender, kLogInfo, "... indicies halo: %.2f KB\n", Kilobytes(halo.size()));
  const std::vector<uint16_t> fan = Fan();
  fanBuffer = upload(fan);
  Log(kLogRender, kLogInfo, "... indicies for %d tris in fan: %.2f KB\n", kFanTriangles, Kilobytes(fan.size()));
  const std::vector<uint16_t> strip = Strip();
  stripBuffer = upload(strip);
  Log(kLogRender, kLogInfo, "... indicies for %d quads in strip: %.2f KB\n", kStripQuads, Kilobytes(strip.size()));
  // Grids for the widths the table above leaves out, so every subdivision draws.
  std::fill(std::begin(gridBuffers), std::end(gridBuffers), 0u);
  for (uint32_t width : kGridWidths) gridBuffers[width - 1] = quadBuffers[width - 1];
  for (uint32_t width = 1; width <= 64; ++width)
    if (!gridBuffers[width - 1]) gridBuffers[width - 1] = upload(QuadGrid(width));
}

void RenderSystem::BuildRibbonBuffer() {
  using namespace StaticIndexData;
  ribbonBuffer = 0;
  uint16_t* scratch = new (std::nothrow) uint16_t[kRibbonScratchBytes / sizeof(uint16_t)];
  if (!scratch) {
    Log(kLogRender, kLogError, "Could not allocated memory for indices\n");
    return;
  }
  const uint32_t count = Ribbons(scratch, ribbonTable);
  ribbonBuffer = UploadIndexBuffer(scratch, count);
  delete[] scratch;
}

const StaticIndexData::RibbonRange* RenderSystem::RibbonRange(uint32_t segments) const {
  if (!ribbonBuffer) return nullptr;
  for (const StaticIndexData::RibbonRange& range : ribbonTable)
    if (range.segments == segments) return &range;
  return nullptr;
}

uint32_t RenderSystem::IndexBufferSize(const RenderContext& context, uint32_t name) const {
  if (name != 0 && name == context.indexBuffer) return RenderContext::kDynamicIndexCount;
  for (const IndexBufferInfo& info : indexBuffers)
    if (info.name == name) return info.indexCount;
  return 0;
}

void RenderSystem::CreateContext(RenderContext& context) {
  Log(kLogRender, kLogInfo, "Generating dynamic index buffer...\n");
  context.indexData.assign(RenderContext::kDynamicIndexCount, 0);
  context.indexUsed = 0;
  context.vertexCapacity = RenderContext::kVertexStreamBytes;
  context.vertexData.assign(RenderContext::kVertexStreamBytes, 0);
  context.vertexUsed = 0;
  if (live) {
    glGenBuffers(1, &context.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, context.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, RenderContext::kDynamicIndexCount * sizeof(uint16_t), nullptr,
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glGenBuffers(1, &context.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, context.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, RenderContext::kVertexStreamBytes, nullptr, GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    cache.Forget();
  } else {
    context.indexBuffer = NextStandInName();
    context.vertexBuffer = NextStandInName();
  }
  Log(kLogRender, kLogInfo, "...done\n");
  for (RenderTargetSlot& slot : context.slots) slot = RenderTargetSlot{};
  ResetFrame(context);
  context.modeFlags = 0;
  context.flatColor = 0;
}

void RenderSystem::DestroyContext(RenderContext& context) {
  if (live) {
    if (context.indexBuffer) glDeleteBuffers(1, &context.indexBuffer);
    if (context.vertexBuffer) glDeleteBuffers(1, &context.vertexBuffer);
    cache.Forget();
  }
  context.indexBuffer = context.vertexBuffer = 0;
  context.vertexData.clear();
  context.indexData.clear();
  context.vertexCapacity = context.vertexUsed = context.indexUsed = 0;
}

void* RenderSystem::AllocVertices(RenderContext& context, uint32_t& first, uint32_t count, uint32_t stride) {
  first = 0;
  if (stride == 0) return nullptr;
  const uint64_t start = (static_cast<uint64_t>(context.vertexUsed) + stride - 1) / stride * stride;
  const uint64_t end = start + static_cast<uint64_t>(count) * stride;
  if (end > context.vertexCapacity || context.vertexData.size() < end) {
    ++context.counters.droppedDraws;
    if (!context.vertexOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: vertex stream full, dropping a draw of %u vertices\n", count);
      context.vertexOverflowLogged = true;
    }
    return nullptr;
  }
  first = static_cast<uint32_t>(start / stride);
  context.vertexUsed = static_cast<uint32_t>(end);
  context.counters.vertices += count;
  return context.vertexData.data() + start;
}

uint16_t* RenderSystem::AllocIndices(RenderContext& context, uint32_t& first, uint32_t count) {
  first = 0;
  if (static_cast<uint64_t>(context.indexUsed) + count > context.indexData.size()) {
    ++context.counters.droppedDraws;
    if (!context.indexOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: dynamic index stream full, dropping a draw of %u indices\n", count);
      context.indexOverflowLogged = true;
    }
    return nullptr;
  }
  first = context.indexUsed;
  context.indexUsed += count;
  return context.indexData.data() + first;
}

DrawCommand* RenderSystem::AddCommand(RenderContext& context, uint32_t slot, const void* source, int32_t extra) {
  if (slot >= RenderContext::kSlotCount) {
    Log(kLogRender, kLogError, "RenderSystem: no render target slot %u\n", slot);
    context.discardCommand = DrawCommand{};
    return &context.discardCommand;
  }
  ++context.counters.commandsSubmitted;
  DrawCommand& command = context.slots[slot].commands.Append(DrawCommand{});
  if ((context.modeFlags & kRenderModePicking) && source) {
    if (context.sources.Count() <= 0xFFFF) {
      command.source = static_cast<uint16_t>(context.sources.Count());
      context.sources.Append({source, extra});
    } else if (!context.listOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: too many picking sources in one frame\n");
      context.listOverflowLogged = true;
    }
  }
  return &command;
}

uint16_t RenderSystem::AddMatrix(RenderContext& context, const Matrix4& matrix) {
  if (!context.matrices.Empty() && context.matrices.Last().SameBits(matrix))
    return static_cast<uint16_t>(context.matrices.Count() - 1);
  if (context.matrices.Count() > 0xFFFF) {
    if (!context.listOverflowLogged) {
      Log(kLogRender, kLogError, "RenderSystem: too many model matrices in one frame\n");
      context.listOverflowLogged = true;
    }
    return 0;
  }
  context.matrices.Append(matrix);
  return static_cast<uint16_t>(context.matrices.Count() - 1);
}

void RenderSystem::ResetFrame(RenderContext& context) {
  for (RenderTargetSlot& slot : context.slots) {
    slot.commands.Clear();
    slot.clip = IntRect{};
    // A slot clips only in the frames whose producer asks for it again.
    slot.clipEnabled = 0;
  }
  context.sources.Clear();
  context.sources.Append(RenderSource{});
  context.matrices.Clear();
  context.matrices.Append(Matrix4::Identity());
  context.viewWidth = context.viewHeight = 0;
  context.counters = RenderCounters{};
  context.vertexOverflowLogged = context.indexOverflowLogged = false;
  context.listOverflowLogged = context.commandRangeLogged = false;
}

void RenderSystem::SetDefaultCameras(RenderContext& context, int width, int height) {
  const float w = static_cast<float>(width > 0 ? width : 1);
  const float h = static_cast<float>(height > 0 ? height : 1);
  for (RenderTargetSlot& slot : context.slots) {
    slot.width = w;
    slot.height = h;
    slot.spare0 = slot.spare1 = Matrix4::Identity();
    slot.view = Matrix4::Diagonal(w / 2, h / 2, 0, 1);
    slot.projection = Matrix4::Diagonal(2 / w, 2 / h, 0, 1);
  }
}

void RenderSystem::BeginFrame(RenderContext& context, int width, int height) {
  ResetFrame(context);
  SetDefaultCameras(context, width, height);
}

void RenderSystem::SortCommands(RenderContext& context, uint32_t slot) {
  if (slot >= RenderContext::kSlotCount) return;
  RenderTargetSlot& lists = context.slots[slot];
  // With "r_sort" 0 the list keeps its submission order.
  if (!lists.sort || r_sort.intValue == 0) return;
  std::stable_sort(lists.commands.begin(), lists.commands.end(), SortsBefore);
}

void RenderSystem::MergeCommands(RenderContext& context, uint32_t slot) {
  if (slot >= RenderContext::kSlotCount) return;
  RenderTargetSlot& lists = context.slots[slot];
  if (!lists.merge || context.modeFlags != 0 || r_merge.intValue == 0) return;
  const uint32_t quadBuffer = quadBuffers[0];
  const uint32_t maxTriangles = 2 * StaticIndexData::kQuadCount;
  GrowableArray<DrawCommand>& list = lists.commands;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < list.Count();) {
    DrawCommand merged = list[i++];
    const bool mergeable = merged.vertexBuffer == context.vertexBuffer && merged.indexBuffer == quadBuffer &&
                           merged.firstIndex == 0 && merged.primitiveKind == kPrimitiveTriangles;
    while (mergeable && i < list.Count()) {
      const DrawCommand& next = list[i];
      if (!SameStateForMerge(merged, next) || next.firstIndex != 0 ||
          next.firstVertex != merged.firstVertex + 2u * merged.primitiveCount ||
          merged.primitiveCount + next.primitiveCount > maxTriangles)
        break;
      merged.primitiveCount = static_cast<uint16_t>(merged.primitiveCount + next.primitiveCount);
      ++i;
    }
    list[kept++] = merged;
  }
  while (list.Count() > kept) list.RemoveAt(list.Count() - 1);
}

void RenderSystem::SortAndMergeSlots(RenderContext& context) {
  for (uint32_t slot = 0; slot < RenderContext::kSlotCount; ++slot) {
    if (context.slots[slot].commands.Count() <= 1) continue;
    SortCommands(context, slot);
    MergeCommands(context, slot);
  }
}
