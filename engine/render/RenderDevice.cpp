#include "engine/render/RenderDevice.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/ConVars.h"
#include "core/LogSystem.h"
#include "engine/render/BlendMode.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/RenderTables.h"
#include "engine/render/TextureEnvMode.h"

namespace {
struct PrimitiveInfo {
  GLenum mode;
  uint32_t indicesPerPrimitive;  // 0: the kind draws nothing
};

PrimitiveInfo GetPrimitiveInfo(uint32_t kind) {
  const GLenum mode = kind == kPrimitiveTriangles ? GL_TRIANGLES : kind == kPrimitiveLines ? GL_LINES : GL_POINTS;
  return {mode, IndicesPerPrimitive(kind)};
}

// A world point through the slot's projection into viewport pixels.
void ProjectToPixels(const Matrix4& projection, float x, float y, const int viewport[4], float& px, float& py) {
  float clip[4];
  projection.TransformPoint(x, y, 0.0f, clip);
  const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
  px = static_cast<float>(viewport[0]) + static_cast<float>(viewport[2]) * 0.5f * (clip[0] / w + 1.0f);
  py = static_cast<float>(viewport[1]) + static_cast<float>(viewport[3]) * 0.5f * (clip[1] / w + 1.0f);
}
}  // namespace

namespace {
const char* GlString(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}
}  // namespace

bool RenderDevice::StartLive() {
  // GLEW's entry points are the process's: the platform has looked them up
  // when it opened the window, and a second look-up costs as much as the first.
  const bool entryPointsKnown = glGenBuffers && glActiveTexture;
  if ((!entryPointsKnown && glewInit() != GLEW_OK) || !glGenBuffers || !glActiveTexture) {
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
  return true;
}

void RenderDevice::SetDrawHints() {
  glEnable(GL_POINT_SMOOTH);
  glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  glHint(GL_GENERATE_MIPMAP_HINT, GL_FASTEST);
  glAlphaFunc(GL_GREATER, 0.0f);
}

void RenderDevice::StartHeadless() {
  live = false;
  cache.SetLive(false);
}

void RenderDevice::CreateWhiteTexture() {
  if (live) {
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = CreateTexture(1, 1, 4, 32, false, white, 1, true, MipMapSource::kNone);
  } else {
    whiteTexture = NextStandInName();
  }
  cache.Forget();
}

void RenderDevice::Release(const GrowableArray<uint32_t>& bufferNames) {
  if (!live) return;
  for (uint32_t name : bufferNames) glDeleteBuffers(1, &name);
  glDeleteTextures(1, &whiteTexture);
}

uint32_t RenderDevice::UploadIndexBuffer(const uint16_t* indices, uint32_t count) {
  uint32_t name = 0;
  if (live) {
    glGenBuffers(1, &name);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, count * sizeof(uint16_t), indices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  } else {
    name = NextStandInName();
  }
  return name;
}

void RenderDevice::CreateContext(RenderContext& context) {
  Log(kLogRender, kLogInfo, "Generating dynamic index buffer...\n");
  context.indexData.resize(RenderContext::kDynamicIndexCount);
  context.indexUsed = 0;
  context.vertexCapacity = RenderContext::kVertexStreamBytes;
  context.vertexData.resize(RenderContext::kVertexStreamBytes);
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
  FrameRecorder(tables).ResetFrame(context);
  context.modeFlags = 0;
  context.flatColor = 0;
}

void RenderDevice::DestroyContext(RenderContext& context) {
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

void RenderDevice::SetFrameState() {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glEnable(GL_TEXTURE_2D);
    glTexEnvf(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_LOD_BIAS, r_lodBias.floatValue);
  }
  glColor4f(1, 1, 1, 1);
  glLineWidth(1.0f);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
}

void RenderDevice::SetFrameEndState() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  for (GLenum unit : {GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glClientActiveTexture(unit);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glBlendFunc(GL_ONE, GL_ZERO);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  ApplyTextureEnvMode(kTexEnvModulate);
  ApplyConstantColor(0);
}

void RenderDevice::ExecuteFrame(RenderContext& context, uint32_t framebuffer, int windowWidth, int windowHeight) {
  cache.SetCounters(&context.counters);
  // 1. Upload both streams once.
  if (live && context.indexUsed > 0) {
    cache.BindElementBuffer(context.indexBuffer);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, context.indexUsed * sizeof(uint16_t), context.indexData.data());
  }
  if (live && context.vertexUsed > 0) {
    cache.BindArrayBuffer(context.vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, context.vertexUsed, context.vertexData.data());
  }
  context.vertexUsed = 0;
  context.indexUsed = 0;

  // 2. and 3. Frame state and the view centred in the window (the whole window
  // when no camera set the view size).
  const int viewWidth = context.viewWidth > 0 ? context.viewWidth : windowWidth;
  const int viewHeight = context.viewHeight > 0 ? context.viewHeight : windowHeight;
  const float scale = r_viewportScale.floatValue;
  const int viewport[4] = {(windowWidth - viewWidth) / 2, (windowHeight - viewHeight) / 2,
                           static_cast<int>(static_cast<float>(viewWidth) * scale),
                           static_cast<int>(static_cast<float>(viewHeight) * scale)};
  if (live) {
    SetFrameState();
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glEnable(GL_SCISSOR_TEST);
    // 4. The target framebuffer.
    if (glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  }
  cache.Forget();
  // The frame state just set unit 0 active and the env mode is unknown.

  // 5. Slots in order, each over the previous ones.
  context.counters.commandsMerged = 0;
  context.counters.stateRuns = 0;
  for (uint32_t slotIndex = 0; slotIndex < RenderContext::kSlotCount; ++slotIndex)
    ExecuteSlot(context, slotIndex, viewport);

  // 6. End-of-frame state. A frame drawn into a texture gives the window back
  // as the target, so that later clears and frames do not land in the texture.
  if (live) {
    SetFrameEndState();
    if (framebuffer != 0 && glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  cache.AssumeFrameEndState();
  cache.SetCounters(nullptr);
}

void RenderDevice::SetSlotScissor(const RenderContext& context, const RenderTargetSlot& slot, const int viewport[4]) {
  if (context.modeFlags & kRenderModePicking) {
    const IntRect& pick = context.pickingRect;
    glEnable(GL_SCISSOR_TEST);
    glScissor(pick.x0, pick.y0, std::max(1, pick.x1 - pick.x0), std::max(1, pick.y1 - pick.y0));
    return;
  }
  if (!slot.clipEnabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  float ax, ay, bx, by;
  ProjectToPixels(slot.projection, static_cast<float>(slot.clip.x0), static_cast<float>(slot.clip.y0), viewport, ax,
                  ay);
  ProjectToPixels(slot.projection, static_cast<float>(slot.clip.x1), static_cast<float>(slot.clip.y1), viewport, bx,
                  by);
  const int x0 = static_cast<int>(std::min(ax, bx));
  const int y0 = static_cast<int>(std::min(ay, by));
  const int x1 = static_cast<int>(std::max(ax, bx));
  const int y1 = static_cast<int>(std::max(ay, by));
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void RenderDevice::ExecuteSlot(RenderContext& context, uint32_t slotIndex, const int viewport[4]) {
  RenderTargetSlot& slot = context.slots[slotIndex];
  if (slot.commands.Empty()) return;
  context.counters.commandsMerged += slot.commands.Count();
  const bool picking = (context.modeFlags & kRenderModePicking) != 0;
  if (live) {
    SetSlotScissor(context, slot, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(slot.projection.m);
    glMatrixMode(GL_MODELVIEW);
    if (picking) {
      glDisable(GL_BLEND);
      glEnable(GL_ALPHA_TEST);
      glAlphaFunc(GL_GREATER, 0.2f);
    } else {
      glEnable(GL_BLEND);
    }
  }
  for (uint32_t i = 0; i < slot.commands.Count(); ++i) {
    if (i == 0 || !SameVisibleState(slot.commands[i - 1], slot.commands[i])) ++context.counters.stateRuns;
    IssueCommand(context, slotIndex, slot.commands[i]);
  }
  if (live) {
    glDisable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
  }
}

bool RenderDevice::CommandFitsIndexBuffer(RenderContext& context, const DrawCommand& command) {
  const uint32_t needed =
      command.firstIndex + GetPrimitiveInfo(command.primitiveKind).indicesPerPrimitive * command.primitiveCount;
  const uint32_t size = tables.IndexBufferSize(context, command.indexBuffer);
  if (needed <= size) return true;
  ++context.counters.droppedDraws;
  if (!context.commandRangeLogged) {
    Log(kLogRender, kLogError, "RenderSystem: draw of %u indices past the end of index buffer %u (%u), dropped\n",
        needed, command.indexBuffer, size);
    context.commandRangeLogged = true;
  }
  return false;
}

void RenderDevice::IssueCommand(RenderContext& context, uint32_t slotIndex, const DrawCommand& command) {
  const PrimitiveInfo primitive = GetPrimitiveInfo(command.primitiveKind);
  const VertexFormat& format = tables.GetVertexFormat(command.vertexFormat);
  if (primitive.indicesPerPrimitive == 0 || command.primitiveCount == 0 || !format.setup) return;
  if (!CommandFitsIndexBuffer(context, command)) return;

  // 1. Mode overrides: picking writes (slot, source) and flat colour the context's colour.
  uint32_t envMode = command.textureEnvMode;
  uint32_t blendMode = command.blendMode & 15u;
  if (context.modeFlags & kRenderModePicking) {
    envMode = command.texture0 ? envMode + 100 : static_cast<uint32_t>(kTexEnvFlat);
    cache.SetConstantColor(slotIndex << 16 | command.source);
  } else if (context.modeFlags & kRenderModeFlatColor) {
    envMode += 100;
    blendMode = kBlendAlphaAdditive;
    cache.SetConstantColor(context.flatColor & 0x00FFFFFFu);
  }
  if (envMode > kTexEnvFlat) envMode = kTexEnvFlat;

  // 2. Blend and buffers.
  cache.SetBlendMode(blendMode);
  cache.BindElementBuffer(command.indexBuffer);
  cache.BindArrayBuffer(command.vertexBuffer);

  // 3. Textures. A constant-colour stage needs a complete texture on unit 0 to run at all.
  uint32_t texture0 = command.texture0;
  uint32_t texture1 = command.texture1;
  if (r_textureOverride.intValue != -1) {
    texture0 = static_cast<uint32_t>(r_textureOverride.intValue);
    texture1 = 0;
  }
  if (envMode >= kTexEnvFlatAlpha0 && texture0 == 0) texture0 = whiteTexture;
  cache.BindTexture(1, texture1);
  cache.BindTexture(0, texture0);

  // 4. to 6. Combine mode, model matrix, vertex arrays.
  cache.SetTextureEnvMode(envMode);
  static const Matrix4 kIdentity;
  const bool knownMatrix = command.matrix < context.matrices.Count();
  cache.SetModelMatrix(knownMatrix ? command.matrix : 0,
                       knownMatrix ? context.matrices[command.matrix].m : kIdentity.m);
  cache.SetVertexArrays(command.vertexFormat, format, command.firstVertex);

  // 7. Draw.
  ++context.counters.drawCalls;
  if (live)
    glDrawElements(primitive.mode, static_cast<GLsizei>(primitive.indicesPerPrimitive * command.primitiveCount),
                   GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(command.firstIndex) * sizeof(uint16_t)));
}

uint32_t RenderDevice::CreateTexture(int width, int height, int channels, int bitsPerPixel, bool luminance,
                                     const void* pixels, int mipCount, bool clamp, MipMapSource mipmaps,
                                     uint32_t pixelType, const void* builtLevels) {
  if (width <= 0 || height <= 0 ||
      (bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    Log(kLogRender, kLogError, "RenderSystem: cannot create a %dx%d texture of %d bits per pixel\n", width, height,
        bitsPerPixel);
    return 0;
  }
  if (!live) return NextStandInName();
  GLuint name = 0;
  glActiveTexture(GL_TEXTURE0);
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  const bool mipMapped = mipmaps != MipMapSource::kNone;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipMapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmaps == MipMapSource::kDevice ? GL_TRUE : GL_FALSE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  GLenum format = channels == 1 ? GL_ALPHA : channels == 3 ? GL_RGB : GL_RGBA;
  if (luminance) format = GL_LUMINANCE;
  GLenum type = GL_UNSIGNED_BYTE;
  if (bitsPerPixel == 16) type = format == GL_RGB ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_4_4_4_4;
  if (bitsPerPixel == 16 && pixelType != 0) type = pixelType;
  const uint8_t* level = static_cast<const uint8_t*>(pixels);
  int levelWidth = width;
  int levelHeight = height;
  const int levels = std::max(mipCount, 1);
  for (int i = 0; i < levels; ++i) {
    glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(format), levelWidth, levelHeight, 0, format, type, level);
    if (level) {
      const size_t bytes = static_cast<size_t>(levelWidth) * levelHeight * bitsPerPixel / 8;
      (i > 0 && mipmaps == MipMapSource::kBuilt ? uploadedBuiltLevelBytes : uploadedPixelBytes) += bytes;
      level = i == 0 && builtLevels ? static_cast<const uint8_t*>(builtLevels) : level + bytes;
    }
    levelWidth = std::max(levelWidth / 2, 1);
    levelHeight = std::max(levelHeight / 2, 1);
  }
  if (pixels) ++uploadedTextures;
  glBindTexture(GL_TEXTURE_2D, 0);
  cache.ForgetTexture(0);
  cache.ForgetTextureEnvMode();
  return name;
}

void RenderDevice::DestroyTexture(uint32_t name) {
  if (!live || name == 0) return;
  glDeleteTextures(1, &name);
  cache.ForgetTexture(0);
  cache.ForgetTexture(1);
}

PickResult RenderDevice::PickSource(const RenderContext& context, int x, int y) const {
  PickResult result;
  if (!live) return result;
  uint8_t pixel[4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const uint32_t sourceIndex = pixel[0] | (pixel[1] << 8);
  const uint32_t slot = pixel[2];
  if (slot >= RenderContext::kSlotCount || sourceIndex >= context.sources.Count()) return result;
  result.slot = slot;
  result.sourceIndex = sourceIndex;
  result.source = context.sources[sourceIndex];
  return result;
}
