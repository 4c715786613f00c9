#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/StaticIndexData.h"
#include "tests/support/LogCapture.h"

namespace {
using Indices = std::vector<uint16_t>;

Indices Slice(const Indices& all, size_t first, size_t count) {
  return Indices(all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(first + count));
}

TEST(StaticIndexData, PatternsHoldTheirPrimitivesInOrder) {
  using namespace StaticIndexData;
  struct Case {
    const char* name;
    Indices all;
    size_t size;
    size_t primitive;  // which primitive to look at
    size_t perPrimitive;
    Indices expected;
  };
  const Case cases[] = {
      {"lines", Lines(), 2048, 1023, 2, {2046, 2047}},
      {"triangle outlines", TriangleOutlines(), 12288, 2, 6, {6, 7, 7, 8, 8, 6}},
      {"quad outlines", QuadOutlines(), 131072, 16383, 8, {65532, 65533, 65533, 65535, 65535, 65534, 65534, 65532}},
      {"quads", Quads(), 98304, 1, 6, {4, 5, 6, 5, 6, 7}},
      {"last quad", Quads(), 98304, 16383, 6, {65532, 65533, 65534, 65533, 65534, 65535}},
      // Grid of 2 columns: row 1, column 1 -> a = 1 * 3 + 1, d = a + 3.
      {"grid 2", QuadGrid(2), 2 * 256 * 6, 3, 6, {4, 5, 7, 5, 7, 8}},
      {"grid 64 last", QuadGrid(64), 64 * 256 * 6, 64 * 256 - 1, 6, {16638, 16639, 16703, 16639, 16703, 16704}},
      {"halo closes the ring", Halo(), 96, 31, 3, {31, 0, 1}},
      {"fan", Fan(), 1536, 511, 3, {0, 512, 513}},
      {"strip", Strip(), 3072, 1, 6, {2, 3, 5, 2, 5, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.all.size(), c.size);
    EXPECT_EQ(Slice(c.all, c.primitive * c.perPrimitive, c.perPrimitive), c.expected);
  }
}

TEST(StaticIndexData, RibbonsFillEachSegmentCountsBudget) {
  using namespace StaticIndexData;
  std::vector<uint16_t> scratch(kRibbonScratchBytes / 2, 0xFFFF);
  RibbonRange table[kRibbonSegmentCounts];
  const uint32_t written = Ribbons(scratch.data(), table);
  EXPECT_LE(written * 2, kRibbonScratchBytes);

  EXPECT_EQ(table[0].segments, 1u);
  EXPECT_EQ(table[0].ribbonCount, 512u);
  EXPECT_EQ(table[0].verticesPerRibbon, 4u);
  EXPECT_EQ(table[2].segments, 3u);
  EXPECT_EQ(table[2].ribbonCount, 170u);  // 512 / 3
  EXPECT_EQ(table[2].firstIndex, 2 * 3072u);
  EXPECT_EQ(table[16].segments, 512u);
  EXPECT_EQ(table[16].ribbonCount, 1u);
  EXPECT_EQ(table[16].verticesPerRibbon, 1026u);
  EXPECT_EQ(table[16].firstIndex + 3072u, written);

  // Ribbons of two segments: the second ribbon starts at vertex 6, its second quad is k = 1.
  const uint32_t second = table[1].firstIndex + 12 + 6;
  EXPECT_EQ(Slice(scratch, second, 6), (Indices{8, 11, 9, 8, 10, 11}));
}

// The same whether the patterns were made in place or ahead on another thread.
TEST(StaticIndexData, InitLogsEveryBufferInBuildOrder) {
  const std::vector<std::string> expected = {
      "... indicies for 1024 lines: 4.00 KB\n",
      "... indicies for 2048 tris lines: 24.00 KB\n",
      "... indicies for 16384 quad lines: 256.00 KB\n",
      "... indicies for 16384 quads(1x1): 192.00 KB\n",
      "... indicies for 1 quads(2x256): 6.00 KB\n",
      "... indicies for 1 quads(3x256): 9.00 KB\n",
      "... indicies for 1 quads(4x256): 12.00 KB\n",
      "... indicies for 1 quads(5x256): 15.00 KB\n",
      "... indicies for 1 quads(6x256): 18.00 KB\n",
      "... indicies for 1 quads(7x256): 21.00 KB\n",
      "... indicies for 1 quads(8x256): 24.00 KB\n",
      "... indicies for 1 quads(16x256): 48.00 KB\n",
      "... indicies for 1 quads(32x256): 96.00 KB\n",
      "... indicies for 1 quads(64x256): 192.00 KB\n",
      "... indicies halo: 0.19 KB\n",
      "... indicies for 512 tris in fan: 3.00 KB\n",
      "... indicies for 512 quads in strip: 6.00 KB\n",
  };
  for (const bool preparedAhead : {false, true}) {
    SCOPED_TRACE(preparedAhead ? "prepared on another thread" : "made in place");
    LogCapture log;
    RenderSystem render;
    if (preparedAhead) std::thread([&render] { render.PrepareStaticBuffers(); }).join();
    render.InitHeadless();
    EXPECT_EQ(log.lines, expected);

    EXPECT_NE(render.Tables().QuadIndexBuffer(1), 0u);
    EXPECT_NE(render.Tables().QuadIndexBuffer(64), 0u);
    EXPECT_EQ(render.Tables().QuadIndexBuffer(9), 0u);
    EXPECT_EQ(render.Tables().QuadIndexBuffer(65), 0u);
    ASSERT_NE(render.Tables().RibbonRange(16), nullptr);
    EXPECT_EQ(render.Tables().RibbonRange(17), nullptr);
    // The joined draws read the kept copies; the quad outlines keep none.
    uint32_t count = 0;
    const uint16_t* quads = render.Tables().KeptIndices(render.Tables().QuadIndexBuffer(1), count);
    ASSERT_NE(quads, nullptr);
    EXPECT_EQ(Indices(quads, quads + count), StaticIndexData::Quads());
    EXPECT_EQ(render.Tables().KeptIndices(render.Tables().QuadOutlineIndexBuffer(), count), nullptr);
  }
}

TEST(StaticIndexData, EveryGridWidthHasASharedVertexGrid) {
  RenderSystem render;
  render.InitHeadless();
  RenderContext context;
  // A width without a quad grid is built when first asked for, once.
  const uint32_t builtAtStart = render.Tables().IndexBufferNames().Count();
  const uint32_t nine = render.Tables().GridIndexBuffer(9);
  EXPECT_EQ(render.Tables().IndexBufferNames().Count(), builtAtStart + 1);
  EXPECT_EQ(render.Tables().GridIndexBuffer(9), nine);
  EXPECT_EQ(render.Tables().IndexBufferNames().Count(), builtAtStart + 1);
  for (uint32_t width = 1; width <= 64; ++width) {
    SCOPED_TRACE(width);
    const uint32_t grid = render.Tables().GridIndexBuffer(width);
    ASSERT_NE(grid, 0u);
    // Room for the full 256 rows of width quads.
    EXPECT_EQ(render.Tables().IndexBufferSize(context, grid), width * StaticIndexData::kGridRows * 6);
    const uint32_t quads = render.Tables().QuadIndexBuffer(width);
    if (width > 1 && quads) {
      EXPECT_EQ(grid, quads);
    }
  }
  // Width 1 shares vertices between rows, unlike the independent quads.
  EXPECT_NE(render.Tables().GridIndexBuffer(1), render.Tables().QuadIndexBuffer(1));
  EXPECT_EQ(Slice(StaticIndexData::QuadGrid(1), 6, 6), (Indices{2, 3, 4, 3, 4, 5}));
  EXPECT_EQ(Slice(StaticIndexData::QuadGrid(9), 9 * 6, 6), (Indices{10, 11, 20, 11, 20, 21}));
  EXPECT_EQ(render.Tables().GridIndexBuffer(0), 0u);
  EXPECT_EQ(render.Tables().GridIndexBuffer(65), 0u);
}

TEST(StaticIndexData, VertexFormatsKeepTheirIdsAndReuseEqualEntries) {
  RenderSystem render;
  render.InitHeadless();
  EXPECT_EQ(render.Tables().SpriteFormat(), 1);
  EXPECT_EQ(render.Tables().Sprite2Format(), 2);
  EXPECT_EQ(render.Tables().Format3D(), 3);
  EXPECT_EQ(render.Tables().DebugFormat(), 4);
  EXPECT_EQ(render.Tables().GetVertexFormat(render.Tables().Format3D()).stride, 24u);
  const VertexFormat sprite = SpriteVertexFormat();
  EXPECT_EQ(render.Tables().RegisterVertexFormat(sprite.stride, sprite.enable, sprite.setup),
            render.Tables().SpriteFormat());
  EXPECT_EQ(render.Tables().GetVertexFormat(999).setup, nullptr);
}

TEST(StaticIndexData, VertexColoursTruncateAndClamp) {
  EXPECT_EQ(PackVertexColor(Color(1.0f, 0.0f, 0.5f, 1.0f)), 0xFF7F00FFu);
  EXPECT_EQ(PackVertexColor(Color(2.0f, -1.0f, 0.999f, 0.0f)), 0x00FE00FFu);
}
}  // namespace
