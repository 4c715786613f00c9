#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/ConVars.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/GlTestWindow.h"
#include "tests/support/LogCapture.h"

namespace {
constexpr int kSize = 64;  // window width and height; the default camera puts the origin at (32, 32)

struct Rgb {
  float r, g, b;
};

// Draws through the real path into a hidden window and reads pixels back.
class GlRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    window = std::make_unique<GlTestWindow>(kSize, kSize);
    if (!window->Ready()) return;
    render = std::make_unique<RenderSystem>();
    if (!render->Init()) render.reset();
  }
  static void TearDownTestSuite() {
    render.reset();
    window.reset();
  }

  void SetUp() override {
    // Without a display there is nothing to draw into; with one, a missing context is a fault.
    if (!render && !getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(render) << "no OpenGL context: " << window->Error();
    render->Device().CreateContext(context);
    render->Recorder().BeginFrame(context, kSize, kSize);
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture = Texture(white);
  }
  void TearDown() override {
    if (!render) return;
    for (uint32_t name : textures) render->Device().DestroyTexture(name);
    render->Device().DestroyContext(context);
    r_textureOverride.SetFromText("-1");
    r_viewportScale.SetFromText("1.0f");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  uint32_t Texture(const uint8_t rgba[4]) {
    const uint32_t name = render->Device().CreateTexture(1, 1, 4, 32, false, rgba, 1, true, MipMapSource::kNone);
    textures.push_back(name);
    return name;
  }

  struct Quad {
    float x0 = -kSize, y0 = -kSize, x1 = kSize, y1 = kSize;  // world units (pixels from the centre)
    Color color{1, 1, 1, 1};
    uint32_t slot = 1;
    uint16_t layer = 0;
    uint8_t blend = kBlendNone;
    uint8_t envMode = kTexEnvModulate;
    uint32_t texture0 = 0;
    uint32_t texture1 = 0;
    const void* source = nullptr;
  };

  void Draw(const Quad& q) {
    uint32_t first = 0;
    VertexSprite* v = render->Recorder().AllocVertices<VertexSprite>(context, first, 4);
    ASSERT_NE(v, nullptr);
    const uint32_t c = PackVertexColor(q.color);
    v[0] = {q.x0, q.y0, c, 0, 0};
    v[1] = {q.x1, q.y0, c, 1, 0};
    v[2] = {q.x0, q.y1, c, 0, 1};
    v[3] = {q.x1, q.y1, c, 1, 1};
    DrawCommand* command = render->Recorder().AddCommand(context, q.slot, q.source, 0);
    command->indexBuffer = render->Tables().QuadIndexBuffer(1);
    command->vertexBuffer = context.vertexBuffer;
    command->blendMode = q.blend;
    command->textureEnvMode = q.envMode;
    command->texture0 = q.texture0 ? q.texture0 : whiteTexture;
    command->texture1 = q.texture1;
    command->layer = q.layer;
    command->vertexFormat = render->Tables().SpriteFormat();
    command->firstVertex = first;
    command->primitiveCount = 2;
    command->primitiveKind = kPrimitiveTriangles;
  }

  void Clear(Rgb color) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSize, kSize);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  void Execute() {
    render->Recorder().SortAndMergeSlots(context);
    render->Device().ExecuteFrame(context, 0, kSize, kSize);
  }

  // Window pixel (x, y), y up from the bottom.
  static Rgb Pixel(int x, int y) {
    uint8_t p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  }

  static void ExpectPixel(int x, int y, Rgb expected) {
    const Rgb got = Pixel(x, y);
    constexpr float kTolerance = 5.0f / 255.0f;
    EXPECT_NEAR(got.r, expected.r, kTolerance) << "pixel " << x << "," << y;
    EXPECT_NEAR(got.g, expected.g, kTolerance) << "pixel " << x << "," << y;
    EXPECT_NEAR(got.b, expected.b, kTolerance) << "pixel " << x << "," << y;
  }

  static std::unique_ptr<GlTestWindow> window;
  static std::unique_ptr<RenderSystem> render;
  RenderContext context;
  uint32_t whiteTexture = 0;
  std::vector<uint32_t> textures;
};

std::unique_ptr<GlTestWindow> GlRender::window;
std::unique_ptr<RenderSystem> GlRender::render;

TEST_F(GlRender, EachBlendModeCombinesWithTheFramebufferAsTabled) {
  // Source (1, 0.5, 0, alpha 0.25) over destination (0, 0.8, 0.4).
  struct Case {
    uint8_t mode;
    Rgb expected;
  };
  const Case cases[] = {
      {kBlendNone, {1, 0.5f, 0}},
      {kBlendAdditive, {1, 1, 0.4f}},
      {kBlendBlended, {0.25f, 0.725f, 0.3f}},
      {kBlendAlphaAdditive, {0.25f, 0.925f, 0.4f}},
      {kBlendPremultipliedAlpha, {1, 1, 0.3f}},
      {kBlendInverseMultiply, {0, 0.4f, 0.4f}},
      {kBlendMultiply, {0, 0.4f, 0}},
      {kBlendAlphaMultiply, {0, 0.2f, 0.1f}},
      {kBlendZeroOneMinusSourceAlpha, {0, 0.6f, 0.3f}},
      {9, {1, 0.5f, 0}},
      {15, {1, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    render->Recorder().BeginFrame(context, kSize, kSize);
    Clear({0, 0.8f, 0.4f});
    Quad q;
    q.color = Color(1, 0.5f, 0, 0.25f);
    q.blend = c.mode;
    Draw(q);
    Execute();
    ExpectPixel(32, 32, c.expected);
  }
}

TEST_F(GlRender, AdditiveRedOverGreenGivesYellow) {
  Clear({0, 0, 0});
  Quad green;
  green.color = Color(0, 1, 0, 1);
  Draw(green);
  Quad red;
  red.color = Color(1, 0, 0, 1);
  red.blend = kBlendAdditive;
  red.layer = 1;
  Draw(red);
  Execute();
  ExpectPixel(10, 50, {1, 1, 0});
}

TEST_F(GlRender, TextureCombineModesMixTexturesAndVertexColour) {
  const uint8_t first[4] = {255, 128, 255, 128};  // alpha 0.5
  const uint8_t second[4] = {0, 0, 255, 64};      // alpha 0.25; its colour must never show
  const uint32_t texture0 = Texture(first);
  const uint32_t texture1 = Texture(second);
  struct Case {
    const char* name;
    uint8_t envMode;
    uint32_t modeFlags;
    uint32_t texture0;
    uint32_t texture1;
    Rgb expected;  // Blended (or added, in flat-colour frames) over black
  };
  const Case cases[] = {
      {"modulate", kTexEnvModulate, 0, texture0, 0, {0.5f, 0.25f, 0.25f}},
      // Plain modulation multiplies by a second texture too.
      {"modulate both units", kTexEnvModulate, 0, texture0, texture1, {0, 0, 0.0625f}},
      {"alpha from unit 1", kTexEnvAlphaFromUnit1, 0, texture0, texture1, {0.25f, 0.125f, 0.125f}},
      {"flat with texture 0 alpha", kTexEnvModulate, kRenderModeFlatColor, texture0, 0, {0, 0.5f, 0}},
      {"flat with texture 1 alpha", kTexEnvAlphaFromUnit1, kRenderModeFlatColor, texture0, texture1, {0, 0.25f, 0}},
      {"flat without texture", kTexEnvModulate, kRenderModeFlatColor, whiteTexture, 0, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render->Recorder().BeginFrame(context, kSize, kSize);
    context.modeFlags = c.modeFlags;
    context.flatColor = 0x0000FF00;  // green
    Clear({0, 0, 0});
    Quad q;
    q.color = Color(1, 1, 0.5f, 1);
    q.blend = kBlendBlended;
    q.envMode = c.envMode;
    q.texture0 = c.texture0;
    q.texture1 = c.texture1;
    Draw(q);
    Execute();
    ExpectPixel(32, 32, c.expected);
  }
}

TEST_F(GlRender, FlatFrameOfAnUntexturedDrawStillShowsTheFlatColour) {
  context.modeFlags = kRenderModeFlatColor;
  context.flatColor = 0x00FF0000;  // blue
  Clear({0, 0, 0});
  render->Debug().DebugDisc(context, {0, 0}, 20, Color(1, 1, 1, 1), nullptr, nullptr);
  Execute();
  ExpectPixel(32, 32, {0, 0, 1});
  ExpectPixel(2, 2, {0, 0, 0});
}

TEST_F(GlRender, TextureOverrideReplacesEveryTexture) {
  const uint8_t red[4] = {255, 0, 0, 255};
  const uint8_t green[4] = {0, 255, 0, 255};
  const uint32_t redTexture = Texture(red);
  r_textureOverride.SetFromText(std::to_string(redTexture).c_str());
  Clear({0, 0, 0});
  Quad q;
  q.texture0 = Texture(green);
  Draw(q);
  Execute();
  ExpectPixel(32, 32, {1, 0, 0});
}

TEST_F(GlRender, SmallerViewIsCentredAndViewportScaleUsesItsLowerLeftQuarter) {
  struct Case {
    const char* scale;
    Rgb inside;   // pixel (20, 20)
    Rgb outside;  // pixel (40, 40)
  };
  const Case cases[] = {{"1.0f", {1, 1, 1}, {1, 1, 1}}, {"0.5f", {1, 1, 1}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    r_viewportScale.SetFromText(c.scale);
    render->Recorder().BeginFrame(context, kSize, kSize);
    context.viewWidth = 32;
    context.viewHeight = 32;  // the viewport is (16, 16, 32, 32)
    Clear({0, 0, 0});
    Draw(Quad{});
    Execute();
    ExpectPixel(20, 20, c.inside);
    ExpectPixel(40, 40, c.outside);
    ExpectPixel(10, 10, {0, 0, 0});
    ExpectPixel(50, 50, {0, 0, 0});
  }
}

TEST_F(GlRender, ClipRectangleScissorsOnlyItsSlot) {
  Clear({0, 0, 0});
  Quad blue;
  blue.color = Color(0, 0, 1, 1);
  Draw(blue);  // slot 1, unclipped
  Quad red;
  red.color = Color(1, 0, 0, 1);
  red.slot = 2;
  Draw(red);
  context.slots[2].clipEnabled = 1;
  context.slots[2].clip = {-16, -16, 0, 0};  // world units: pixels 16..32 of the default camera
  Execute();
  ExpectPixel(20, 20, {1, 0, 0});
  ExpectPixel(32, 32, {1, 0, 0});
  ExpectPixel(34, 34, {0, 0, 1});
  ExpectPixel(10, 20, {0, 0, 1});

  // The next frame clips again only when asked to.
  render->Recorder().BeginFrame(context, kSize, kSize);
  Draw(red);
  Execute();
  ExpectPixel(50, 50, {1, 0, 0});
}

TEST_F(GlRender, SlotsDrawInOrderWhateverTheirLayers) {
  Clear({0, 0, 0});
  Quad top;
  top.color = Color(0, 1, 0, 1);
  top.slot = 3;
  Draw(top);
  Quad below;
  below.color = Color(1, 0, 0, 1);
  below.layer = 2000;
  Draw(below);
  Execute();
  ExpectPixel(32, 32, {0, 1, 0});
}

TEST_F(GlRender, PickingFindsTheEntityUnderAPixel) {
  const int left = 1;
  const int right = 2;
  const int faint = 3;
  const uint8_t almostClear[4] = {255, 255, 255, 20};  // below the 0.2 coverage threshold
  context.modeFlags = kRenderModePicking;
  context.pickingRect = {0, 0, kSize, kSize};
  Clear({0, 0, 0});
  Quad a;
  a.x0 = -32, a.x1 = 0, a.y0 = -10, a.y1 = 10;
  a.source = &left;
  Draw(a);
  Quad b = a;
  b.x0 = 0, b.x1 = 32;
  b.slot = 3;
  b.source = &right;
  Draw(b);
  Quad c = b;
  c.layer = 5;
  c.slot = 3;
  c.texture0 = Texture(almostClear);
  c.source = &faint;
  Draw(c);
  render->Debug().DebugRect(context, -32, 32, 20, 30, std::vector<Color>(4, Color(1, 1, 1, 1)).data(), nullptr,
                            nullptr);
  Execute();

  const PickResult onLeft = render->Device().PickSource(context, 10, 32);
  EXPECT_EQ(onLeft.source.entity, &left);
  EXPECT_EQ(onLeft.slot, 1u);
  const PickResult onRight = render->Device().PickSource(context, 50, 32);
  EXPECT_EQ(onRight.source.entity, &right);
  EXPECT_EQ(onRight.slot, 3u);
  const PickResult nothing = render->Device().PickSource(context, 32, 5);
  EXPECT_EQ(nothing.sourceIndex, 0u);
  EXPECT_EQ(nothing.source.entity, nullptr);
  // Drawn without a source: the null entry.
  EXPECT_EQ(render->Device().PickSource(context, 32, 57).source.entity, nullptr);
}

TEST_F(GlRender, PickingRectangleLimitsTheFrame) {
  const int entity = 1;
  context.modeFlags = kRenderModePicking;
  context.pickingRect = {10, 10, 11, 11};
  Clear({0, 0, 0});
  Quad q;
  q.source = &entity;
  Draw(q);
  Execute();
  EXPECT_EQ(render->Device().PickSource(context, 10, 10).source.entity, &entity);
  EXPECT_EQ(render->Device().PickSource(context, 12, 12).sourceIndex, 0u);
}

TEST_F(GlRender, TexturesOfEachPixelFormatDrawTheirColour) {
  const uint16_t red565 = 0xF800;
  const uint16_t green4444 = 0x0F0F;  // R 0, G 15, B 0, A 15
  const uint8_t grey = 128;
  const uint8_t rgb[3] = {0, 0, 255};
  struct Case {
    const char* name;
    int channels, bitsPerPixel;
    bool luminance;
    const void* pixels;
    Rgb expected;
  };
  const Case cases[] = {
      {"rgb 565", 3, 16, false, &red565, {1, 0, 0}},     {"rgba 4444", 4, 16, false, &green4444, {0, 1, 0}},
      {"rgb 888", 3, 24, false, rgb, {0, 0, 1}},         {"luminance", 1, 8, true, &grey, {0.5f, 0.5f, 0.5f}},
      {"alpha", 1, 8, false, &grey, {0.5f, 0.5f, 0.5f}},  // white vertices, half covered, over black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t name = render->Device().CreateTexture(1, 1, c.channels, c.bitsPerPixel, c.luminance, c.pixels, 1,
                                                         false, MipMapSource::kNone);
    ASSERT_NE(name, 0u);
    textures.push_back(name);
    render->Recorder().BeginFrame(context, kSize, kSize);
    Clear({0, 0, 0});
    Quad q;
    q.texture0 = name;
    q.blend = kBlendBlended;
    Draw(q);
    Execute();
    ExpectPixel(32, 32, c.expected);
  }
}

TEST_F(GlRender, FrameDrawsIntoTheGivenFramebufferAndGivesTheWindowBack) {
  if (!glGenFramebuffers) GTEST_SKIP() << "no framebuffer objects";
  const uint32_t target = render->Device().CreateTexture(16, 16, 4, 32, false, nullptr, 1, true, MipMapSource::kNone);
  textures.push_back(target);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  Clear({0, 0, 1});

  render->Recorder().BeginFrame(context, 16, 16);
  Quad q;
  q.color = Color(1, 0, 0, 1);
  Draw(q);
  render->Device().ExecuteFrame(context, framebuffer, 16, 16);
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  ExpectPixel(8, 8, {0, 0, 1});  // the window is untouched
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  ExpectPixel(8, 8, {1, 0, 0});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(GlRender, MipLevelsUploadFromConsecutiveData) {
  const uint8_t levels[(4 + 1) * 4] = {};
  const uint32_t name = render->Device().CreateTexture(2, 2, 4, 32, false, levels, 2, false, MipMapSource::kBuilt);
  ASSERT_NE(name, 0u);
  textures.push_back(name);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint width = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(width, 1);
  EXPECT_EQ(render->Device().CreateTexture(0, 4, 4, 32, false, levels, 1, false, MipMapSource::kNone), 0u);
}

TEST_F(GlRender, FrameEndLeavesTheDocumentedState) {
  Draw(Quad{});
  // A slot without commands issues nothing, not even its projection.
  context.slots[5].projection = Matrix4::Diagonal(9, 9, 9, 1);
  Execute();
  float projection[16] = {};
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  EXPECT_FLOAT_EQ(projection[0], 2.0f / kSize);
  GLint blendSource = 0, blendDestination = 0, arrayBuffer = -1, elementBuffer = -1;
  glGetIntegerv(GL_BLEND_SRC, &blendSource);
  glGetIntegerv(GL_BLEND_DST, &blendDestination);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
  EXPECT_EQ(blendSource, GL_ONE);
  EXPECT_EQ(blendDestination, GL_ZERO);
  EXPECT_EQ(arrayBuffer, 0);
  EXPECT_EQ(elementBuffer, 0);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
  for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1}) {
    glActiveTexture(unit);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(context.counters.drawCalls, 1u);
}

TEST_F(GlRender, SecondFrameDrawsLikeTheFirst) {
  // The state cache carries over between frames; a stale entry would skip a needed call.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    render->Recorder().BeginFrame(context, kSize, kSize);
    Clear({0, 0, 0});
    Quad q;
    q.color = Color(0, 1, 1, 1);
    q.blend = kBlendAdditive;
    Draw(q);
    Execute();
    ExpectPixel(32, 32, {0, 1, 1});
  }
}

TEST_F(GlRender, JoinedDrawsLeaveThePictureIdentical) {
  // Overlapping translucent quads of two textures on scattered layers: with
  // merging on they draw in fewer calls, partly through rewritten indices.
  const uint8_t red[4] = {255, 40, 40, 160};
  const uint8_t blue[4] = {40, 40, 255, 120};
  const uint32_t pages[2] = {Texture(red), Texture(blue)};
  uint32_t runs = 0;  // of distinct state in draw order
  auto frame = [&](const char* merge, uint32_t& drawCalls) {
    r_merge.SetFromText(merge);
    render->Recorder().BeginFrame(context, kSize, kSize);
    Clear({0, 0, 0});
    for (int i = 0; i < 24; ++i) {
      Quad q;
      q.x0 = static_cast<float>(i * 5 % 41) - 32.0f;
      q.y0 = static_cast<float>(i * 11 % 37) - 32.0f;
      q.x1 = q.x0 + 23.5f;
      q.y1 = q.y0 + 17.25f;
      q.layer = static_cast<uint16_t>(i * 7 % 4);
      q.blend = i % 5 == 0 ? kBlendAdditive : kBlendBlended;
      q.texture0 = pages[i % 3 == 0];
      Draw(q);
    }
    render->Recorder().SortCommands(context, 1);
    const GrowableArray<DrawCommand>& sorted = context.slots[1].commands;
    runs = 1;
    for (uint32_t i = 1; i < sorted.Count(); ++i)
      runs += sorted[i].texture0 != sorted[i - 1].texture0 || sorted[i].blendMode != sorted[i - 1].blendMode;
    Execute();
    drawCalls = context.counters.drawCalls;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  uint32_t separateDraws = 0, joinedDraws = 0;
  const std::vector<uint8_t> separate = frame("0", separateDraws);
  const std::vector<uint8_t> joined = frame("1", joinedDraws);
  r_merge.SetFromText("1");
  EXPECT_EQ(separate, joined);
  EXPECT_EQ(separateDraws, 24u);
  EXPECT_EQ(joinedDraws, runs);
  EXPECT_LT(runs, 16u);
}

TEST_F(GlRender, InitLogsTheGlStringsAndShutdownReleases) {
  LogCapture log;
  RenderSystem second;
  ASSERT_TRUE(second.Init());
  EXPECT_EQ(log.CountContaining("RenderSystem: Init...\n"), 1);
  EXPECT_EQ(log.CountContaining("... GL_RENDERER: "), 1);
  EXPECT_EQ(log.CountContaining("... GL_VERSION: "), 1);
  EXPECT_EQ(log.CountContaining("... GL_VENDOR: "), 1);
  EXPECT_EQ(log.CountContaining("... GL_MAX_TEXTURE_SIZE: "), 1);
  EXPECT_EQ(log.CountContaining("RenderSystem: Genereting...\n"), 1);
  EXPECT_EQ(log.CountContaining("... indicies for 16384 quads(1x1): 192.00 KB\n"), 1);
  EXPECT_NE(second.Tables().RibbonIndexBuffer(), 0u);
  second.Shutdown();
  EXPECT_EQ(log.CountContaining("RenderSystem: Shutdown...\n"), 1);
}
}  // namespace
