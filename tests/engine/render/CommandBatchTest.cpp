/*
 * Follows draw commands from recording through sorting and merging to execution on a headless
 * device, and checks the debug drawing that feeds the same lists. The fixture's RenderContext is
 * the shared state: it holds the command lists per slot, the vertex and index streams, the
 * matrices, the picking sources and the counters. BeginFrame empties the lists, so table-driven
 * tests call it again for each case. Sorting comes before merging because merging joins
 * neighbours, and sorting is what brings equal state together. Expected orders and counts come
 * from hand-built lists, or from a simple reference computed next to the real result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/ConVars.h"
#include "engine/render/RenderDebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/LogCapture.h"

namespace {
// Sort and merge work on command lists alone: a headless render system gives
// the buffers stand-in names.
class CommandBatch : public ::testing::Test {
 public:
  // The order matters: the device must exist before it can create the context, and a frame can
  // only begin on a created context.
  void SetUp() override {
    render.InitHeadless();
    render.Device().CreateContext(context);
    render.Recorder().BeginFrame(context, 800, 600);
  }
  // r_sort and r_merge outlive the fixture, so they are set back to 1 here; otherwise a test that
  // turns one off would change the tests that run after it.
  void TearDown() override {
    render.Device().DestroyContext(context);
    r_sort.SetFromText("1");
    r_merge.SetFromText("1");
  }

  // A quad sprite in slot 1: four fresh vertices, two triangles of the 1x1 quad buffer.
  DrawCommand& Sprite(uint16_t layer, uint32_t texture, uint8_t blend = kBlendBlended, uint32_t slot = 1) {
    uint32_t first = 0;
    VertexSprite* vertices = render.Recorder().AllocVertices<VertexSprite>(context, first, 4);
    EXPECT_NE(vertices, nullptr);
    return Command(layer, texture, blend, slot, first);
  }

  // The same command without vertices (for lists longer than one frame's stream).
  DrawCommand& Command(uint16_t layer, uint32_t texture, uint8_t blend, uint32_t slot, uint32_t first) {
    // The reference handed back points into the slot's growable list, so set its fields before
    // adding another command to that slot: growing may move the list.
    DrawCommand* command = render.Recorder().AddCommand(context, slot, nullptr, 0);
    command->indexBuffer = render.Tables().QuadIndexBuffer(1);
    command->vertexBuffer = context.vertexBuffer;
    command->blendMode = blend;
    command->texture0 = texture;
    command->layer = layer;
    command->vertexFormat = render.Tables().SpriteFormat();
    command->firstVertex = first;
    command->primitiveCount = 2;
    command->primitiveKind = kPrimitiveTriangles;
    return *command;
  }

  const GrowableArray<DrawCommand>& Slot(uint32_t index = 1) { return context.slots[index].commands; }

  std::vector<uint32_t> Textures(uint32_t slot = 1) {
    std::vector<uint32_t> out;
    for (const DrawCommand& c : Slot(slot)) out.push_back(c.texture0);
    return out;
  }

  RenderSystem render;
  RenderContext context;
};

// Submitted textures 30, 10, 1, 2, 40, 10 have layers 5, 5, 0xFFFF, debug, 0, 5. Layer 0 comes
// first, then layer 5 by texture, then the debug layer, then 0xFFFF.
TEST_F(CommandBatch, SortGroupsByLayerThenTextureAndKeepsSubmissionOrderOtherwise) {
  Sprite(5, 30);
  Sprite(5, 10);
  Sprite(0xFFFF, 1);  // layer -1 compares unsigned: after everything
  Sprite(kDebugLayer, 2);
  Sprite(0, 40);
  Sprite(5, 10);
  render.Recorder().SortCommands(context, 1);
  EXPECT_EQ(Textures(), (std::vector<uint32_t>{40, 10, 10, 30, 2, 1}));
  // The two commands with texture 10 were submitted second and last, with first vertices 4 and 20,
  // and must stay in that order.
  EXPECT_LT(Slot()[1].firstVertex, Slot()[2].firstVertex);
}

TEST_F(CommandBatch, SortMatchesAStableSortOnTheFullKey) {
  struct Case {
    const char* name;
    uint32_t commands;
    uint32_t textures;     // distinct first textures (beyond 64 the state table grows)
    bool verticesInOrder;  // first vertices rising with submission, or scattered
  };
  const Case cases[] = {
      {"few states, vertices in order", 300, 3, true},
      {"few states, scattered vertices", 300, 3, false},
      {"many states, scattered vertices", 2000, 500, false},
  };
  // The reference order, most significant field first. Only the low four bits of the blend mode
  // take part, and the first vertex comes last, so it decides only between commands of equal
  // state.
  auto before = [](const DrawCommand& a, const DrawCommand& b) {
    const auto key = [](const DrawCommand& c) {
      return std::make_tuple(c.layer, c.texture0, c.texture1, c.textureEnvMode, c.blendMode & 15, c.vertexBuffer,
                             c.indexBuffer, c.firstVertex);
    };
    return key(a) < key(b);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.Recorder().BeginFrame(context, 800, 600);
    // A fixed seed repeats the same number sequence on each run, so a failure can be reproduced.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t range) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the lowest eight are
      // dropped before the range is applied.
      return (seed >> 8) % range;
    };
    for (uint32_t i = 0; i < c.commands; ++i) {
      // Scattered vertices draw from half as many values as there are commands (150 for 300), so
      // first vertices repeat and commands with a fully equal key can occur. Those are the ones
      // that test stability.
      const uint32_t first = c.verticesInOrder ? 4 * i : 4 * next(c.commands / 2);
      DrawCommand& command = Command(static_cast<uint16_t>(next(4)), 1 + next(c.textures),
                                     next(3) ? kBlendBlended : kBlendAdditive, 1, first);
      command.texture1 = next(5) == 0 ? 9 : 0;
      // Source is normally an index into the picking sources. Sorting does not use it as a key, so
      // it can carry the submission number; 2000 fits its 16 bits.
      command.source = static_cast<uint16_t>(i);  // identifies the command for the comparison
    }
    // Copied before SortCommands, which reorders the slot's list in place.
    std::vector<DrawCommand> expected(Slot().begin(), Slot().end());
    std::stable_sort(expected.begin(), expected.end(), before);
    render.Recorder().SortCommands(context, 1);
    ASSERT_EQ(Slot().Count(), expected.size());
    for (uint32_t i = 0; i < expected.size(); ++i) ASSERT_EQ(Slot()[i].source, expected[i].source) << "at " << i;
  }
}

// The four commands share layer and texture and are submitted in exactly the reverse of the
// expected order, so a sort that ignored any of the three deciding fields could not pass.
TEST_F(CommandBatch, SortKeyOrdersStateAfterTextures) {
  DrawCommand& a = Sprite(1, 7, kBlendAdditive);
  a.texture1 = 3;
  Sprite(1, 7, kBlendNone).textureEnvMode = 1;
  Sprite(1, 7, kBlendAdditive);
  Sprite(1, 7, kBlendNone);
  render.Recorder().SortCommands(context, 1);
  // texture1 0 before 3; inside texture1 0: env mode 0 before 1; inside env 0: blend None before Additive.
  EXPECT_EQ(Slot()[0].blendMode, kBlendNone);
  EXPECT_EQ(Slot()[0].textureEnvMode, 0);
  EXPECT_EQ(Slot()[1].blendMode, kBlendAdditive);
  EXPECT_EQ(Slot()[2].textureEnvMode, 1);
  EXPECT_EQ(Slot()[3].texture1, 3u);
}

TEST_F(CommandBatch, SortOffKeepsSubmissionOrder) {
  r_sort.SetFromText("0");
  Sprite(9, 3);
  Sprite(1, 2);
  Sprite(5, 1);
  render.Recorder().SortCommands(context, 1);
  EXPECT_EQ(Textures(), (std::vector<uint32_t>{3, 2, 1}));
  // The console variable goes back on so that the slot's own flag is the only thing left to
  // prevent sorting; either switch at 0 is enough.
  r_sort.SetFromText("1");
  context.slots[1].sort = 0;
  render.Recorder().SortCommands(context, 1);
  EXPECT_EQ(Textures(), (std::vector<uint32_t>{3, 2, 1}));
}

TEST_F(CommandBatch, QuadsThatFollowEachOtherMergeInPlace) {
  Sprite(1, 4);
  Sprite(1, 4);
  Sprite(2, 4);  // the layer alone never splits a draw
  Sprite(2, 9);
  render.Recorder().SortAndMergeSlots(context);
  ASSERT_EQ(Slot().Count(), 2u);
  // Three quads of two triangles each. Their vertices start at 0, 4 and 8, just as the shared quad
  // index buffer numbers them, so a larger primitive count on the first command is enough.
  EXPECT_EQ(Slot()[0].primitiveCount, 6);
  EXPECT_EQ(Slot()[0].indexBuffer, render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(Slot()[0].firstVertex, 0u);
  EXPECT_EQ(context.indexUsed, 0u);  // nothing written to the dynamic stream
  EXPECT_EQ(Slot()[1].texture0, 9u);
}

// Each case changes one field of the second of two otherwise mergeable sprites. The index buffer
// case differs in kind: merging has to read the indices to rewrite them, which needs a copy kept
// outside the device.
TEST_F(CommandBatch, MergeRefusesCommandsThatDiffer) {
  struct Case {
    const char* name;
    void (*change)(DrawCommand& second, RenderSystem& render);
  };
  const Case cases[] = {
      {"matrix", [](DrawCommand& s, RenderSystem&) { s.matrix = 1; }},
      {"vertex format", [](DrawCommand& s, RenderSystem& r) { s.vertexFormat = r.Tables().Sprite2Format(); }},
      {"primitive kind", [](DrawCommand& s, RenderSystem&) { s.primitiveKind = kPrimitiveLines; }},
      {"blend", [](DrawCommand& s, RenderSystem&) { s.blendMode = kBlendAdditive; }},
      {"second texture", [](DrawCommand& s, RenderSystem&) { s.texture1 = 1; }},
      {"index buffer whose indices are not kept",
       [](DrawCommand& s, RenderSystem& r) { s.indexBuffer = r.Tables().QuadOutlineIndexBuffer(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.Recorder().BeginFrame(context, 800, 600);
    Sprite(1, 4);
    c.change(Sprite(1, 4), render);
    // Called without sorting, so the pair stays adjacent and only the changed field can keep it
    // apart.
    render.Recorder().MergeCommands(context, 1);
    EXPECT_EQ(Slot().Count(), 2u);
  }
}

// Every triangle a list draws, in draw order, as absolute vertex numbers of
// the stream with the state that draws it.
std::vector<std::vector<uint32_t>> DrawnPrimitives(const RenderSystem& render, const RenderContext& context,
                                                   const GrowableArray<DrawCommand>& list) {
  std::vector<std::vector<uint32_t>> drawn;
  for (const DrawCommand& c : list) {
    uint32_t size = 0;
    // A merged command may point at the context's dynamic index stream; others use a static buffer
    // whose indices are kept. A list passed here must use one of these two.
    const uint16_t* indices = c.indexBuffer == context.indexBuffer ? context.indexData.data()
                                                                   : render.Tables().KeptIndices(c.indexBuffer, size);
    const uint32_t per = IndicesPerPrimitive(c.primitiveKind);
    for (uint32_t p = 0; p < c.primitiveCount; ++p) {
      // Texture and blend mode lead the entry, so a triangle that moved into a draw with other
      // state compares unequal. The layer is left out, since merging may join layers.
      std::vector<uint32_t> primitive = {c.texture0, c.blendMode};
      // Adding the first vertex makes numbers comparable across a merge: index 2 of a quad
      // starting at vertex 4 and index 6 of a merged draw starting at 0 both name vertex 6.
      for (uint32_t k = 0; k < per; ++k) primitive.push_back(c.firstVertex + indices[c.firstIndex + p * per + k]);
      drawn.push_back(primitive);
    }
  }
  return drawn;
}

TEST_F(CommandBatch, MergeDrawsTheSameTrianglesInTheSameOrderWithFewerDraws) {
  struct Case {
    const char* name;
    void (*fill)(CommandBatch& batch);
    uint32_t draws;  // the runs of distinct state after sorting
  };
  const Case cases[] = {
      {"interleaved layers",
       [](CommandBatch& b) {
         // The layers cycle 0, 2, 4, 1, 3, so after sorting, neighbouring quads no longer have
         // consecutive vertices and the single draw needs rewritten indices.
         for (uint16_t i = 0; i < 40; ++i) b.Sprite(static_cast<uint16_t>(i * 7 % 5), 4);
       },
       1},
      {"layers and two textures",
       [](CommandBatch& b) {
         // Three layers with both textures in each sort to 4, 5, 4, 5, 4, 5: six runs, because
         // equal textures in different layers are not neighbours.
         for (uint16_t i = 0; i < 40; ++i) b.Sprite(static_cast<uint16_t>(i % 3), i % 2 ? 4 : 5);
       },
       6},
      {"quads, grids and a quad from the middle of the buffer",
       [](CommandBatch& b) {
         b.Sprite(1, 4);
         uint32_t first = 0;
         // A 2x2 grid has 3x3 = 9 vertices and four cells of two triangles, hence the count of 8
         // below.
         b.render.Recorder().AllocVertices<VertexSprite>(b.context, first, 9);
         DrawCommand& grid = b.Command(1, 4, kBlendBlended, 1, first);
         grid.indexBuffer = b.render.Tables().GridIndexBuffer(2);
         grid.primitiveCount = 8;
         // Six indices make one quad, so this starts at the second quad of the buffer, whose
         // vertices lie 4 to 7 past the first. With its first vertex at 13 it draws 17 to 20, an
         // offset the merge must carry over. Layer 0 also sorts it ahead of the commands recorded
         // earlier.
         b.Sprite(0, 4).firstIndex = 6;
         b.Sprite(1, 4);
       },
       1},
      {"blend modes between",
       [](CommandBatch& b) {
         b.Sprite(1, 4);
         b.Sprite(1, 4, kBlendAdditive);
         b.Sprite(1, 4);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.Recorder().BeginFrame(context, 800, 600);
    c.fill(*this);
    render.Recorder().SortCommands(context, 1);
    // Taken after sorting, since sorting may change the draw order but merging may not.
    const auto before = DrawnPrimitives(render, context, Slot());
    render.Recorder().MergeCommands(context, 1);
    EXPECT_EQ(DrawnPrimitives(render, context, Slot()), before);
    EXPECT_EQ(Slot().Count(), c.draws);
  }
}

TEST_F(CommandBatch, MergeStopsWhereARebasedIndexWouldNotFitSixteenBits) {
  Sprite(1, 4);
  Command(1, 4, kBlendBlended, 1, 70000);  // beyond 65535 vertices past the first
  Sprite(1, 4);
  // Sorting by first vertex gives 0, 4, 70000: the two sprites become neighbours and merge, and
  // the far command stays a draw of its own.
  render.Recorder().SortCommands(context, 1);
  const auto before = DrawnPrimitives(render, context, Slot());
  render.Recorder().MergeCommands(context, 1);
  EXPECT_EQ(DrawnPrimitives(render, context, Slot()), before);
  EXPECT_EQ(Slot().Count(), 2u);
}

TEST_F(CommandBatch, MergeIsOffInModeFramesAndWhenDisabled) {
  struct Case {
    const char* name;
    uint32_t modeFlags;
    const char* rMerge;
    uint8_t slotMerge;
  };
  const Case cases[] = {
      {"picking", kRenderModePicking, "1", 1},
      {"flat colour", kRenderModeFlatColor, "1", 1},
      {"r_merge 0", 0, "0", 1},
      {"slot flag", 0, "1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render.Recorder().BeginFrame(context, 800, 600);
    context.modeFlags = c.modeFlags;
    // Each case sets both the variable and the slot flag, so a switch turned off by one case does
    // not reach the next.
    r_merge.SetFromText(c.rMerge);
    context.slots[1].merge = c.slotMerge;
    Sprite(1, 4);
    Sprite(1, 4);
    render.Recorder().MergeCommands(context, 1);
    EXPECT_EQ(Slot().Count(), 2u);
  }
}

TEST_F(CommandBatch, MergedDrawNeverExceedsTheQuadBuffer) {
  // 16384 quads fit one draw; the 16385th starts a new one.
  const uint32_t quads = StaticIndexData::kQuadCount + 1;
  // Uses Command rather than Sprite because real vertices for this many quads would not fit one
  // frame's stream.
  for (uint32_t i = 0; i < quads; ++i) Command(1, 4, kBlendBlended, 1, 4 * i);
  render.Recorder().SortAndMergeSlots(context);
  ASSERT_EQ(Slot().Count(), 2u);
  // 16384 quads use 65536 vertices, so the highest index is 65535, the last that sixteen bits can
  // hold. The extra quad therefore starts at vertex 65536 in a second draw.
  EXPECT_EQ(Slot()[0].primitiveCount, 2 * StaticIndexData::kQuadCount);
  EXPECT_EQ(Slot()[1].primitiveCount, 2);
  EXPECT_EQ(Slot()[1].firstVertex, 4 * StaticIndexData::kQuadCount);
}

TEST_F(CommandBatch, ExecutedFrameCountsMergedDrawsBindsAndBlendChanges) {
  Sprite(1, 4);
  Sprite(1, 4);
  Sprite(1, 5);
  Sprite(2, 5, kBlendAdditive);
  Sprite(1, 6, kBlendAdditive, 0);
  render.Recorder().SortAndMergeSlots(context);
  render.Device().ExecuteFrame(context, 0, 800, 600);
  const RenderCounters& counters = context.counters;
  EXPECT_EQ(counters.commandsSubmitted, 5u);
  // Counts the commands left after merging, not those removed: slot 0 keeps its one, and in slot 1
  // the two sprites with texture 4 become one, leaving three.
  EXPECT_EQ(counters.commandsMerged, 4u);
  EXPECT_EQ(counters.drawCalls, 4u);
  // Merging does not change the vertex total: five sprites of four.
  EXPECT_EQ(counters.vertices, 20u);
  // Unit 0: 6, 4, 5 (the second draw of 5 needs no bind); unit 1: 0 once.
  EXPECT_EQ(counters.textureBinds, 4u);
  // Additive (slot 0), Blended, Additive.
  EXPECT_EQ(counters.blendChanges, 3u);
  // Executing the frame leaves the vertex stream empty again.
  EXPECT_EQ(context.vertexUsed, 0u);
}

TEST_F(CommandBatch, VertexStreamRoundsToTheStrideAndDropsWhatDoesNotFit) {
  LogCapture log;
  uint32_t first = 0;
  ASSERT_NE(render.Recorder().AllocVertices<VertexDebug>(context, first, 3), nullptr);
  EXPECT_EQ(first, 0u);
  ASSERT_NE(render.Recorder().AllocVertices<VertexSprite>(context, first, 1), nullptr);
  EXPECT_EQ(first, 3u);  // 48 bytes rounded up to 60
  // The sprite starts at byte 60 and takes 20.
  EXPECT_EQ(context.vertexUsed, 80u);

  // This many sprites could fill an empty stream, but 80 bytes are already taken.
  EXPECT_EQ(render.Recorder().AllocVertices<VertexSprite>(context, first, RenderContext::kVertexStreamBytes / 20),
            nullptr);
  // In 32 bits this size would wrap: 0xFFFFFFFF x 20 becomes 4294967276, and adding the 80 used
  // bytes gives 60, which would seem to fit.
  EXPECT_EQ(render.Recorder().AllocVertices<VertexSprite>(context, first, 0xFFFFFFFFu), nullptr);
  // A refused request resets the first vertex to 0 instead of leaving the 3 from the earlier call.
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(context.vertexUsed, 80u);
  // Both refusals are counted, but the message is logged once per frame.
  EXPECT_EQ(context.counters.droppedDraws, 2u);
  EXPECT_EQ(log.CountContaining("vertex stream full"), 1);

  // The index stream has its own limit and message; taking all of it in one request is allowed,
  // and one index more is refused.
  EXPECT_NE(render.Recorder().AllocIndices(context, first, RenderContext::kDynamicIndexCount), nullptr);
  EXPECT_EQ(render.Recorder().AllocIndices(context, first, 1), nullptr);
  EXPECT_EQ(log.CountContaining("dynamic index stream full"), 1);

  render.Recorder().BeginFrame(context, 800, 600);  // a new frame reports again
  render.Recorder().AllocVertices<VertexSprite>(context, first, RenderContext::kVertexStreamBytes);
  EXPECT_EQ(log.CountContaining("vertex stream full"), 2);
}

TEST_F(CommandBatch, DrawPastTheEndOfItsIndexBufferIsDropped) {
  LogCapture log;
  // One quad, or two triangles, more than the buffer holds.
  Sprite(1, 4).primitiveCount = 2 * StaticIndexData::kQuadCount + 2;
  DrawCommand& fan = Sprite(1, 5);
  fan.indexBuffer = render.Tables().FanIndexBuffer();
  // Exactly the number of triangles the fan buffer holds, so this is the one draw that goes
  // through.
  fan.primitiveCount = StaticIndexData::kFanTriangles;
  DrawCommand& unknown = Sprite(1, 6);
  unknown.indexBuffer = 0xABCD;
  render.Device().ExecuteFrame(context, 0, 800, 600);
  EXPECT_EQ(context.counters.drawCalls, 1u);
  EXPECT_EQ(context.counters.droppedDraws, 2u);
  // Two draws are dropped but only one logs this message: the unknown buffer has no known end to
  // run past.
  EXPECT_EQ(log.CountContaining("past the end of index buffer"), 1);
}

TEST_F(CommandBatch, PickingFramesRecordSourcesAndOthersDoNot) {
  // Plain integers can play the entities, because the recorder just keeps their addresses.
  int entityA = 0;
  int entityB = 0;
  render.Recorder().AddCommand(context, 1, &entityA, 7);
  EXPECT_EQ(context.sources.Count(), 1u);
  // The flag is looked at when a command is added, so switching it in the middle of a frame
  // affects the commands that follow.
  context.modeFlags = kRenderModePicking;
  DrawCommand* withSource = render.Recorder().AddCommand(context, 1, &entityB, 3);
  DrawCommand* withoutSource = render.Recorder().AddCommand(context, 2, nullptr, 0);
  // Entry 0 is reserved for "no entity" and present from the start, so the first recorded source
  // gets 1 and a command without an entity gets 0 and adds nothing.
  EXPECT_EQ(withSource->source, 1);
  EXPECT_EQ(withoutSource->source, 0);
  ASSERT_EQ(context.sources.Count(), 2u);
  EXPECT_EQ(context.sources[1].entity, &entityB);
  EXPECT_EQ(context.sources[1].extra, 3);
  EXPECT_EQ(context.sources[0].entity, nullptr);
}

TEST_F(CommandBatch, InvalidSlotGetsACommandThatIsNeverDrawn) {
  LogCapture log;
  DrawCommand* command = render.Recorder().AddCommand(context, 12, nullptr, 0);
  // Callers fill in the returned command without checking it, so a bad slot still has to yield one
  // they can write to; it just belongs to no slot's list.
  ASSERT_NE(command, nullptr);
  command->primitiveCount = 2;
  for (const RenderTargetSlot& slot : context.slots) EXPECT_TRUE(slot.commands.Empty());
  EXPECT_EQ(log.CountContaining("no render target slot 12"), 1);
}

TEST_F(CommandBatch, AddMatrixReusesOnlyTheLastIdenticalMatrix) {
  const Matrix4 a = Matrix4::Translation(1, 2, 3);
  const Matrix4 b = Matrix4::Translation(0, 0, -5);
  // The frame starts with the identity as entry 0, which makes it the last matrix and so reusable
  // here.
  EXPECT_EQ(render.Recorder().AddMatrix(context, Matrix4::Identity()), 0);
  const uint16_t first = render.Recorder().AddMatrix(context, a);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(render.Recorder().AddMatrix(context, a), first);
  EXPECT_EQ(render.Recorder().AddMatrix(context, b), 2);
  // The matrix is already entry 1, but b came in between; with only the last entry compared, it is
  // stored again as 3.
  EXPECT_EQ(render.Recorder().AddMatrix(context, a), 3);
  render.Recorder().ResetFrame(context);
  EXPECT_EQ(context.matrices.Count(), 1u);
  EXPECT_EQ(render.Recorder().AddMatrix(context, a), 1);
}

// 2500 lines split into 1024, 1024 and 452. At two vertices a line, the second command starts at
// vertex 2048, and the caller still gets a single pointer for all the lines.
TEST_F(CommandBatch, DebugLinesSplitIntoCommandsTheLineBufferCanHold) {
  VertexDebug* lines = render.Debug().DebugLines(context, 2500);
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(Slot().Count(), 3u);
  EXPECT_EQ(Slot()[0].primitiveCount, 1024);
  EXPECT_EQ(Slot()[1].firstVertex, 2048u);
  EXPECT_EQ(Slot()[2].primitiveCount, 2500 - 2048);
  for (const DrawCommand& c : Slot()) {
    EXPECT_EQ(c.layer, kDebugLayer);
    EXPECT_EQ(c.blendMode, kBlendNone);
    EXPECT_EQ(c.primitiveKind, kPrimitiveLines);
  }
}

TEST_F(CommandBatch, DebugTextGoesThroughTheInstalledDrawer) {
  struct Recorder : DebugTextDrawer {
    void DrawDebugText(RenderContext&, uint32_t font, uint32_t target, float, float, uint32_t color, uint16_t,
                       const char* text) override {
      calls.push_back({font, target, color, text});
    }
    struct Call {
      uint32_t font, target, color;
      // A string rather than the passed pointer, so the text can still be compared after the call
      // returns.
      std::string text;
    };
    std::vector<Call> calls;
  } recorder;
  render.Debug().DebugText(context, 0, 1, 0, 0, Color(1, 0, 0, 1), nullptr, "fps %d", 60);  // no drawer yet: nothing
  // The recorder lives on the test's stack, so the installed pointer is good only until the test
  // returns.
  render.Debug().SetDebugTextDrawer(&recorder);
  render.Debug().DebugText(context, 2, 3, 0, 0, Color(1, 0, 0, 1), nullptr, "fps %d", 60);
  render.Debug().DebugText(context, 3, 3, 0, 0, Color(1, 0, 0, 1), nullptr, "no such font");
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].text, "fps 60");
  EXPECT_EQ(recorder.calls[0].font, 2u);
  // Opaque red packs with alpha in the top byte and red in the lowest.
  EXPECT_EQ(recorder.calls[0].color, 0xFF0000FFu);
}
TEST_F(CommandBatch, TheDebugDrawSeamRecordsGizmosIntoItsFrameOnly) {
  RenderDebugDraw sink(render.Debug());
  sink.DebugLine({0, 0}, {10, 0}, 0xFF00FF00u);  // no frame bound: nothing
  EXPECT_EQ(Slot().Count(), 0u);
  // The sink records into whichever context is bound; until then its calls do nothing.
  sink.Bind(&context);
  sink.DebugLine({0, 0}, {10, 5}, 0xFF0000FFu);
  const Vector2 square[4] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
  sink.DebugFill(square, 4, 0xFF00FF00u);
  sink.DebugFill(square, 2, 0xFF00FF00u);  // not a polygon
  ASSERT_EQ(Slot().Count(), 2u);
  EXPECT_EQ(Slot()[0].primitiveKind, kPrimitiveLines);
  EXPECT_EQ(Slot()[0].primitiveCount, 1);
  EXPECT_EQ(Slot()[1].primitiveKind, kPrimitiveTriangles);
  // Four corners make a fan of 4 - 2 = 2 triangles, and the two-point call adds no command.
  EXPECT_EQ(Slot()[1].primitiveCount, 2);
  EXPECT_EQ(Slot()[1].blendMode, kBlendBlended);
  EXPECT_EQ(Slot()[1].indexBuffer, render.Tables().FanIndexBuffer());
  // The stream is raw bytes. Reading it as one array works because all vertices of this frame have
  // the debug format, so first vertices index it directly.
  const auto* v = reinterpret_cast<const VertexDebug*>(context.vertexData.data());
  EXPECT_EQ(v[Slot()[0].firstVertex + 1].x, 10.0f);
  // The sink takes colours with blue lowest and swaps red and blue for the vertex: 0xFF0000FF
  // becomes 0xFFFF0000, while the green fill keeps its value.
  EXPECT_EQ(v[Slot()[0].firstVertex].color, 0xFFFF0000u);  // blue, packed with red lowest
  EXPECT_EQ(v[Slot()[1].firstVertex + 2].y, 8.0f);
  EXPECT_EQ(v[Slot()[1].firstVertex].color, 0xFF00FF00u);
}

}  // namespace
