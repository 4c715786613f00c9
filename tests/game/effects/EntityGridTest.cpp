/*
 * Exercises a deformable grid of nodes: where they rest, how dents, links and attractors move
 * them, how the grid scrolls and how it is drawn. Most tests build a small grid through AddGrid,
 * act on it directly with ApplyDent, Kick, Step or ScrollTo, and read the nodes back against
 * values worked out by hand. The template test goes through text instancing and the log instead,
 * and the draw test reads the recorded command and its vertices. Nodes are counted one more than
 * cells in each direction, so a 4 x 2 grid has 5 x 3 = 15.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/effects/EntityGrid.h"
#include "game/flight/EntityPointAttractor.h"
#include "tests/game/effects/EffectsTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

class GridTest : public EffectsTest {
 protected:
  // A columns x rows grid of 10-unit cells at position, its nodes built.
  CEntityGrid* AddGrid(int32_t columns, int32_t rows, Vector2 position = {}) {
    // Size and spacing are set before EnsureNodes, so tests can read nodes at once, without an
    // Update or a draw first.
    CEntityGrid* grid = Add<CEntityGrid>(nullptr, "grid");
    grid->m_position = position;
    grid->m_width = columns;
    grid->m_height = rows;
    grid->m_spacing = {10.0f, 10.0f};
    grid->EnsureNodes();
    return grid;
  }
  // Leaves z out, so a result of 0 shows that a force has no part within the grid's plane.
  static float PlanarLength(const GridVector& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
};

TEST_F(GridTest, NodesRestOnTheCellCornersAroundTheGridPosition) {
  CEntityGrid* grid = AddGrid(4, 2, {100.0f, 50.0f});
  ASSERT_EQ(grid->NodeCount(), 15u);
  // (i x 10 - 5 x 10 / 2, j x 10 - 3 x 10 / 2) around the position.
  EXPECT_EQ(grid->RestPosition(0, 0), Vector2(75.0f, 35.0f));
  // The far corner is 75 + 4 x 10 = 115 and 35 + 2 x 10 = 55. The nodes' middle is therefore (95,
  // 45), half a cell short of the grid position on both axes.
  EXPECT_EQ(grid->RestPosition(4, 2), Vector2(115.0f, 55.0f));
}

TEST_F(GridTest, DentsWeighNodesByDistanceExponentAndInverse) {
  struct Case {
    const char* name;
    int32_t type;
    float exponent;
    bool inverse;
    // Expected share of the force at distances 0.25, 0.5 and 0.75 of the radius.
    float weights[3];
  };
  const Case cases[] = {
      {"radial, exponent 0: the same pull everywhere", 0, 0.0f, false, {1.0f, 1.0f, 1.0f}},
      {"radial, inverse, exponent 1: falls to 0 at the rim", 0, 1.0f, true, {0.75f, 0.5f, 0.25f}},
      {"radial, exponent 2", 0, 2.0f, false, {0.0625f, 0.25f, 0.5625f}},
      {"out of plane, exponent 1", 1, 1.0f, false, {0.25f, 0.5f, 0.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEntityGrid* grid = AddGrid(8, 1);
    // Differs from the dent's own damping of 0.5, so the retention checks can tell which of the
    // two a node ended up with.
    grid->m_velocityDamping = 0.98f;
    grid->EnsureNodes();
    // Nodes of row 0 lie at x = -45, -35, ... 35; the dent sits 40 units right of node 0.
    const Vector2 first = grid->RestPosition(0, 0);
    GridDent dent;
    // This is x = -45 + 40 = -5, exactly on node 4, which puts nodes 3, 2 and 1 at distances 10,
    // 20 and 30.
    dent.center = first + Vector2(40.0f, 0.0f);
    dent.radius = 40.0f;
    dent.force = 8.0f;
    dent.damping = 0.5f;
    dent.type = c.type;
    dent.exponent = c.exponent;
    dent.inverse = c.inverse;
    grid->ApplyDent(dent);
    for (int k = 0; k < 3; ++k) {
      // Node 3 - k is at (k + 1) x 10 = 0.25, 0.5, 0.75 of the radius, left of the centre.
      const GridNode& node = grid->Node(3 - k, 0);
      // A radial dent acts within the plane and also replaces the node's retention with its
      // damping. An out-of-plane dent pushes along z only and leaves the retention at the grid's
      // 0.98.
      if (c.type == 0) {
        EXPECT_NEAR(node.force.x, 8.0f * c.weights[k], 1e-5f) << k;  // toward the centre: +x
        EXPECT_EQ(node.force.z, 0.0f);
        EXPECT_EQ(node.retention, 0.5f);
      } else {
        EXPECT_NEAR(node.force.z, 8.0f * c.weights[k], 1e-5f) << k;
        EXPECT_EQ(PlanarLength(node.force), 0.0f);
        EXPECT_EQ(node.retention, 0.98f);
      }
    }
    // Node 0 lies exactly on the rim: outside.
    EXPECT_EQ(grid->Node(0, 0).force.x, 0.0f);
    EXPECT_EQ(grid->Node(0, 0).retention, 0.98f);
    // The next case builds its own grid, so forces and retention from this one cannot carry over.
    grid->Detach();
    delete grid;
  }
}

TEST_F(GridTest, ADentedGridSettlesBackAndItsNodesComeToRest) {
  CEntityGrid* grid = AddGrid(6, 6);
  grid->Kick(grid->RestPosition(3, 3));
  float peak = 0.0f;
  for (int frame = 0; frame < 3000; ++frame) {
    grid->Step(1.0f);
    // The largest swing is recorded while stepping, because after settling the node no longer
    // shows how far the kick threw it.
    peak = std::max(peak, std::fabs(grid->Node(3, 3).position.z));
  }
  // Without this, the velocity checks below would also pass for a grid that the kick never moved.
  ASSERT_GT(peak, 1.0f);
  // Links only pull, so an unanchored node may keep a trace of the dent once every link
  // is slack; it never keeps moving.
  for (int32_t j = 0; j <= 6; ++j)
    for (int32_t i = 0; i <= 6; ++i) {
      const GridNode& node = grid->Node(i, j);
      // Compared with exactly 0, not with a tolerance: a velocity that is still fading, however
      // small, fails here.
      EXPECT_EQ(node.velocity.x, 0.0f);
      EXPECT_EQ(node.velocity.y, 0.0f);
      EXPECT_EQ(node.velocity.z, 0.0f);
      EXPECT_LT(std::fabs(node.position.z), peak * 0.1f) << i << "," << j;
      EXPECT_NEAR(node.position.x, grid->RestPosition(i, j).x, 0.05f);
    }
}

TEST_F(GridTest, LinksPullButNeverPush) {
  // Every link's rest length is twice the cell: all are compressed, so nothing moves.
  CEntityGrid* grid = AddGrid(3, 3);
  grid->m_restDistanceScale = 2.0f;
  // With both of these at 0, nothing draws a node back to its rest position, so any motion seen
  // here has to come from the links.
  grid->m_borderStiffness = grid->m_interiorStiffness = 0.0f;
  for (int frame = 0; frame < 10; ++frame) grid->Step(1.0f);
  EXPECT_EQ(grid->Node(1, 1).position.x, grid->RestPosition(1, 1).x);
  EXPECT_EQ(grid->Node(1, 1).velocity.x, 0.0f);
  // Stretched links (rest length half a cell) pull neighbours together.
  grid->m_restDistanceScale = 0.5f;
  // The nodes still stand 10 apart, while the links now want 5.
  grid->Step(1.0f);
  // Edge nodes are checked because they have a neighbour on one side only: column 0 is drawn right
  // and column 3 left. An inner node is pulled equally from both sides and would show nothing.
  EXPECT_GT(grid->Node(0, 1).velocity.x, 0.0f);
  EXPECT_LT(grid->Node(3, 1).velocity.x, 0.0f);
}

TEST_F(GridTest, ScrollingMovesByWholeCellsAndKeepsTheDentsInTheWorld) {
  struct Case {
    const char* name;
    Vector2 camera;
    Vector2 position;  // where the grid ends up
  };
  // A 4 x 3 grid of 10-unit cells starting at the origin.
  const Case cases[] = {
      {"less than a cell", {9.0f, -9.5f}, {0.0f, 0.0f}},
      {"one cell right", {12.0f, 0.0f}, {10.0f, 0.0f}},
      {"two cells left, one down", {-25.0f, -10.0f}, {-20.0f, -10.0f}},
      {"three cells up and right", {35.0f, 20.0f}, {30.0f, 20.0f}},
      {"exactly the width", {40.0f, 0.0f}, {40.0f, 0.0f}},
      {"far beyond the grid in one frame", {1e6f, -3e5f}, {1e6f, -3e5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CEntityGrid* grid = AddGrid(4, 3);
    // Mark every node by its index, as an out-of-plane offset.
    for (int32_t j = 0; j <= 3; ++j)
      for (int32_t i = 0; i <= 4; ++i) grid->Node(i, j).position.z = static_cast<float>(j * 5 + i + 1);
    grid->ScrollTo(c.camera.x, c.camera.y);
    EXPECT_EQ(grid->m_position, c.position);
    const int32_t dx = static_cast<int32_t>(c.position.x / 10.0f), dy = static_cast<int32_t>(c.position.y / 10.0f);
    // A shift by the full width or height drops all marks, even though the index ranges still
    // touch: with dx = 4, column 0 would map to old column 4, yet the test expects it reset.
    const bool kept = std::abs(dx) < 4 && std::abs(dy) < 3;
    for (int32_t j = 0; j <= 3; ++j)
      for (int32_t i = 0; i <= 4; ++i) {
        const GridNode& node = grid->Node(i, j);
        // The node now at (i, j) should carry the mark of the one that stood at the same world
        // position. For two cells left and one down, dx = -2 and dy = -1, so node (2, 1) holds the
        // old mark of (0, 0), which is 1.
        const int32_t si = i + dx, sj = j + dy;
        if (kept && si >= 0 && si <= 4 && sj >= 0 && sj <= 3) {
          EXPECT_EQ(node.position.z, static_cast<float>(sj * 5 + si + 1)) << i << "," << j;
        } else {
          // Nodes that scrolled in from outside start flat, at rest around the new grid position.
          EXPECT_EQ(node.position.z, 0.0f) << i << "," << j;
          EXPECT_EQ(Vector2(node.position.x, node.position.y), grid->RestPosition(i, j)) << i << "," << j;
        }
      }
    grid->Detach();
    delete grid;
  }
}

TEST_F(GridTest, TemplateSizesAreHeldToTheDrawableMeshWithALogLine) {
  struct Case {
    const char* name;
    // One property in template syntax; the sizes not named keep the class defaults, 8 x 8 cells of
    // 32 units.
    const char* properties;
    int32_t width, height;
    Vector2 spacing;
    const char* logged;
  };
  const Case cases[] = {
      {"too wide", "\"m_width\" = \"100\"", 64, 8, {32, 32}, "CEntityGrid 'g': m_width 100 out of range, using 64\n"},
      {"no rows", "\"m_height\" = \"0\"", 8, 1, {32, 32}, "CEntityGrid 'g': m_height 0 out of range, using 1\n"},
      {"too tall",
       "\"m_height\" = \"5000\"",
       8,
       256,
       {32, 32},
       "CEntityGrid 'g': m_height 5000 out of range, using 256\n"},
      {"flat cells",
       "\"m_spacing\" = \"0;-4\"",
       8,
       8,
       {1, 1},
       "CEntityGrid 'g': m_spacing 0;-4 out of range, using 1;1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created anew for each case, so a line logged by an earlier one cannot satisfy the check.
    LogCapture log;
    const std::string text =
        std::string("\"g\" = { \"className\" = \"CEntityGrid\" \"m_name\" = \"g\" ") + c.properties + " }";
    auto* grid = ObjectCast<CEntityGrid>(Instance(text.c_str()));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_width, c.width);
    EXPECT_EQ(grid->m_height, c.height);
    EXPECT_EQ(grid->m_spacing, c.spacing);
    EXPECT_TRUE(log.Contains(c.logged)) << log.All();
    // The nodes are built from the corrected size, not the written one: a width of 100 gives 65 x
    // 9 = 585 nodes.
    grid->Update(1.0f / 60.0f);
    EXPECT_EQ(grid->NodeCount(), static_cast<uint32_t>((c.width + 1) * (c.height + 1)));
  }
}

TEST_F(GridTest, MeshFadesBetweenTheRadiiAndEqualRadiiCutItSharply) {
  struct Case {
    float minimum, maximum, distance, alpha;
  };
  const Case cases[] = {
      {0, 128, 0, 1},     {0, 128, 64, 0.5f}, {0, 128, 128, 0}, {0, 128, 500, 0}, {32, 64, 20, 1},
      {32, 64, 48, 0.5f}, {50, 50, 49, 1},    {50, 50, 50, 1},  {50, 50, 51, 0},
  };
  // One grid serves all cases, since the radii are set anew before each call. Between 32 and 64, a
  // distance of 48 is halfway and gives 0.5. With equal radii the boundary itself still counts as
  // inside: 50 gives 1 and 51 gives 0.
  CEntityGrid* grid = AddGrid(2, 2);
  for (const Case& c : cases) {
    grid->m_fadeOutRadiusMin = c.minimum;
    grid->m_fadeOutRadiusMax = c.maximum;
    EXPECT_FLOAT_EQ(grid->FadeAt(c.distance), c.alpha) << c.minimum << ".." << c.maximum << " at " << c.distance;
  }
}

TEST_F(GridTest, DrawWritesOneVertexPerNodeOverTheSharedGridPattern) {
  // Width 5 is drawn too, although no quad buffer of that width exists.
  CEntityGrid* grid = AddGrid(5, 3, {30.0f, 20.0f});
  grid->m_uvScale = 0.5f;
  grid->m_fadeOutRadiusMin = 500.0f;
  grid->m_fadeOutRadiusMax = 1000.0f;
  grid->m_blendMode = 3;
  grid->m_color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  grid->m_sprite.Set(WholePage());
  DrawOne(grid);
  ASSERT_EQ(CommandCount(), 1u);
  const DrawCommand& command = Command(0);
  EXPECT_EQ(command.indexBuffer, render.Tables().GridIndexBuffer(5));
  EXPECT_NE(command.indexBuffer, 0u);
  EXPECT_EQ(command.primitiveCount, 5 * 3 * 2);
  EXPECT_EQ(command.blendMode, 3);
  // The pattern may hold more rows than this grid uses, so only a lower bound is checked: 30
  // triangles x 3 = 90 indices.
  EXPECT_EQ(render.Tables().IndexBufferSize(context, command.indexBuffer) >= command.primitiveCount * 3u, true);
  const std::vector<VertexSprite> v = Vertices(command, 24);
  // Node (i, j) is vertex j x 6 + i; texture coordinates fixed to the world: (i + 3, j + 2) x 0.5.
  EXPECT_FLOAT_EQ(v[0].x, grid->RestPosition(0, 0).x);
  // The 3 and 2 are the grid position in cells, 30 / 10 and 20 / 10. Vertex 23 is node (5, 3),
  // hence (5 + 3) x 0.5 = 4 and (3 + 2) x 0.5 = 2.5.
  EXPECT_FLOAT_EQ(v[0].u, 1.5f);
  EXPECT_FLOAT_EQ(v[0].v, 1.0f);
  EXPECT_FLOAT_EQ(v[23].u, 4.0f);
  EXPECT_FLOAT_EQ(v[23].v, 2.5f);
  // 0.5 x 255 = 127.5, cut to 127.
  EXPECT_EQ(v[0].color >> 24, 127u);  // the entity's alpha: inside the inner radius nothing fades
}

TEST_F(GridTest, AttractorsAroundTheGridDentItWhileEnabled) {
  CEntityGrid* grid = AddGrid(6, 6);
  auto* well = Add<CEntityPointAttractor>(nullptr, "well");
  // Half a cell past node (3, 3) puts the well at the origin, with node (2, 2) at (-15, -15) and
  // node (5, 5) at (15, 15). The pull must therefore have opposite signs on the two.
  well->m_position = grid->RestPosition(3, 3) + Vector2(5.0f, 5.0f);
  well->m_radius = 100.0f;
  well->m_force = 2.0f;
  well->m_enabled = false;
  grid->Update(1.0f / 60.0f);
  EXPECT_EQ(grid->Node(2, 2).velocity.x, 0.0f);
  well->m_enabled = true;
  grid->Update(1.0f / 60.0f);
  EXPECT_GT(grid->Node(2, 2).velocity.x, 0.0f);
  EXPECT_GT(grid->Node(2, 2).velocity.y, 0.0f);
  EXPECT_LT(grid->Node(5, 5).velocity.x, 0.0f);
}

// The factor is the frame time in sixtieths, capped at 1: half a second would be 30 but gives 1,
// so a long frame does not enlarge the step.
TEST_F(GridTest, FrameFactorSlowsOnlyFramesShorterThanASixtieth) {
  EXPECT_FLOAT_EQ(CEntityGrid::FrameFactor(1.0f / 60.0f), 1.0f);
  EXPECT_FLOAT_EQ(CEntityGrid::FrameFactor(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(CEntityGrid::FrameFactor(1.0f / 120.0f), 0.5f);
  EXPECT_FLOAT_EQ(CEntityGrid::FrameFactor(0.0f), 0.0f);
}

}  // namespace
