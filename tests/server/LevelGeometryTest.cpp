/*
 * Feeds small level templates to LevelGeometry and checks the world positions of walls, spawn and
 * target, and the bound on acceleration. Texts are put together from a common head, the entries
 * under test and a target zone, since reading fails without a main entity, a spawn and a target.
 * Parents are given as "0." and a uid, so "0.2" hangs an entry below main. One test goes through
 * LevelCatalog instead, to cover how files on disk are found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>

#include "server/LevelCatalog.h"
#include "server/LevelGeometry.h"
#include "tests/server/ServerTestSupport.h"

namespace {

// The position of main has no effect on the results: the spawn below it comes out at (-10, 5), not
// shifted by 999.
const std::string kHead =
    "\"root\" = { \"className\" = \"CEntityScene\" }\n"
    "\"main\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_name\" = \"main\""
    " \"m_position\" = \"999;999\" }\n"
    "\"spawn\" = { \"className\" = \"CEntityPlacable\" \"m_uid\" = \"3\" \"m_parent\" = \"0.2\" \"m_name\" = \"spawn\""
    " \"m_position\" = \"-10;5\" }\n";
// A triangle around (100, 0). Its first corner (-5, -5) therefore lands at (95, -5).
const std::string kTarget =
    "\"target\" = { \"className\" = \"CEntityZoneTarget\" \"m_uid\" = \"9\" \"m_parent\" = \"0.2\""
    " \"m_position\" = \"100;0\" \"m_verts\" = { \"a\" = \"-5;-5\" \"b\" = \"5;-5\" \"c\" = \"5;5\" } }\n";

std::string Entry(const std::string& label, const std::string& body) {
  return "\"" + label + "\" = { " + body + " }\n";
}

// The tolerance absorbs rounding, since a quarter turn in floats does not give exact zeros.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(ServerLevelGeometry, ZonesArePlacedThroughTheirParents) {
  const std::string text =
      kHead +
      Entry("arm",
            "\"className\" = \"CEntityScene\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\" \"m_position\" = \"100;0\""
            " \"m_rotation\" = \"90\" \"m_scale\" = \"2;2\"") +
      Entry("wall",
            "\"className\" = \"CEntityZoneWall\" \"m_uid\" = \"5\" \"m_parent\" = \"0.4\""
            " \"m_position\" = \"10;0\" \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" \"2\" = \"0;1\" }") +
      kTarget;
  LevelGeometry level;
  std::string error;
  ASSERT_TRUE(level.Read(text, error)) << error;
  ExpectNear(level.spawn, {-10, 5});
  ASSERT_EQ(level.walls.size(), 1u);
  // Local (10, 0) + (1, 0): scaled by 2, turned a quarter, moved by (100, 0).
  ExpectNear(level.walls[0].points[0], {100, 20});
  ExpectNear(level.walls[0].points[1], {100, 22});
  // The local corner (0, 1) starts at (10, 1), is scaled to (20, 2), turned to (-2, 20) and moved
  // to (98, 20). The minus sign settles the direction of the turn, which the first two corners
  // also show along y.
  ExpectNear(level.walls[0].points[2], {98, 20});
  ASSERT_EQ(level.target.points.size(), 3u);
  ExpectNear(level.target.points[0], {95, -5});
  // The text sets no target time and contains nothing that pulls, so both values are the defaults.
  EXPECT_FLOAT_EQ(level.targetTime, LevelGeometry::kDefaultTargetTime);
  EXPECT_FLOAT_EQ(level.accelerationBound, LevelGeometry::kControlPull);
}

TEST(ServerLevelGeometry, NestedTemplatesArePlacedByTheirEntry) {
  // A rock template: a wall one unit right of its root, the root itself at (5, 5) unless the entry says otherwise.
  const std::map<std::string, std::string> templates = {
      {"rock",
       Entry("rock", "\"className\" = \"CEntityScene\" \"m_position\" = \"5;5\"") +
           Entry("face",
                 "\"className\" = \"CEntityZoneWall\" \"m_uid\" = \"2\" \"m_parent\" = \"0\""
                 " \"m_position\" = \"1;0\" \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" \"2\" = \"0;1\" }")},
  };
  // Three uses of templates: one entry with its own position and rotation, one that sets neither,
  // and one whose name has no text behind it.
  const std::string text =
      kHead +
      Entry("here",
            "\"templateName\" = \"rock\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\" \"m_position\" = \"100;0\""
            " \"m_rotation\" = \"90\"") +
      Entry("default", "\"templateName\" = \"rock\" \"m_uid\" = \"5\" \"m_parent\" = \"0.2\"") +
      Entry("missing", "\"templateName\" = \"../secret\" \"m_uid\" = \"6\" \"m_parent\" = \"0.2\"") + kTarget;
  LevelGeometry level;
  std::string error;
  // Read asks this function for the text of a nested template. An empty optional leaves that entry
  // without content but does not fail the whole level, which is why the read still succeeds.
  ASSERT_TRUE(level.Read(text, error, [&](const std::string& name) -> std::optional<std::string> {
    const auto found = templates.find(name);
    return found == templates.end() ? std::nullopt : std::optional<std::string>(found->second);
  })) << error;
  ASSERT_EQ(level.walls.size(), 2u);
  ExpectNear(level.walls[0].points[0], {100, 1});  // (1, 0) turned a quarter, at the entry's (100, 0)
  ExpectNear(level.walls[1].points[0], {6, 5});    // at the template root's own (5, 5)
  EXPECT_EQ(level.nestedTemplates, 1);
}

TEST(ServerLevelGeometry, CatalogReadsNestedTemplatesFromTheTemplatesFolderOnly) {
  ServerTestFolder folder;
  // Both files get the same wall, so the number of walls tells whether one or both were read.
  const std::string wall =
      Entry("w", "\"className\" = \"CEntityZoneWall\" \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" }");
  std::ofstream(folder.root / "data" / "templates" / "rock.dat") << wall;
  // The file does exist, one folder above the templates. Only the "../" in the name given below
  // keeps it out.
  std::ofstream(folder.root / "data" / "outside.dat") << wall;
  std::ofstream(folder.root / "data" / "templates" / "level_0105.dat")
      << kHead + Entry("in", "\"templateName\" = \"rock\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\"") +
             Entry("out", "\"templateName\" = \"../outside\" \"m_uid\" = \"5\" \"m_parent\" = \"0.2\"") + kTarget;
  LevelCatalog levels(folder.DataDir());
  // Level 105 is looked up as level_0105.dat, with the number padded to four digits.
  const auto level = levels.Find(105);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->geometry.walls.size(), 1u);
  EXPECT_EQ(level->geometry.nestedTemplates, 1);
}

TEST(ServerLevelGeometry, AnimatedWallsAreSetApart) {
  // The first track drives uid 4, the frame, so the door moves through its parent although no
  // track names it. The second track drives uid 6, the faded wall, directly.
  const std::string text =
      kHead +
      Entry("door_frame",
            "\"className\" = \"CEntityScene\" \"m_uid\" = \"4\" \"m_parent\" = \"0.2\""
            " \"m_propertyController\" = { \"className\" = \"CPropertyController\" \"m_tracks\" = {"
            " \"0\" = { \"m_object\" = \"0.4\" \"m_offset\" = \"28\" \"m_curve\" = \"2 2 0 0 0 1 0 100\" }"
            " \"1\" = { \"m_object\" = \"0.6\" \"m_offset\" = \"64\" \"m_curve\" = \"1 2 0 1 1 0\" } } }") +
      Entry("door",
            "\"className\" = \"CEntityZoneWall\" \"m_uid\" = \"5\" \"m_parent\" = \"0.4\""
            " \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" \"2\" = \"0;1\" }") +
      Entry("faded",
            "\"className\" = \"CEntityZoneWall\" \"m_uid\" = \"6\" \"m_parent\" = \"0.2\""
            " \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" \"2\" = \"0;1\" }") +
      kTarget;
  LevelGeometry level;
  std::string error;
  ASSERT_TRUE(level.Read(text, error)) << error;
  // The door is counted here and left out of walls, so the single wall that remains is the faded
  // one.
  EXPECT_EQ(level.movingWalls, 1);
  EXPECT_EQ(level.walls.size(), 1u);  // a colour track does not move its wall
  EXPECT_FALSE(level.targetMoves);
}

TEST(ServerLevelGeometry, AccelerationBoundAddsEveryPullThatCanAct) {
  struct BoundCase {
    std::string entries;
    float bound;
  };
  const std::string point = "\"m_uid\" = \"20\" \"m_parent\" = \"0.2\" ";
  // The bound is 24 with no pull acting, as with the attractor that is not enabled. A force of -50
  // adds 5, so its size counts and not its sign, giving 29. A black hole adds 10 and the wind 100
  // without naming a force. A twirl adds nothing by default, but a blend of 1.5 or a negative drag
  // leaves no finite bound.
  const BoundCase cases[] = {
      {Entry("off", "\"className\" = \"CEntityPointAttractor\" " + point + "\"m_force\" = \"500\""), 24.0f},
      {Entry("on",
             "\"className\" = \"CEntityPointAttractor\" " + point + "\"m_enabled\" = \"true\" \"m_force\" = \"-50\""),
       29.0f},
      {Entry("hole", "\"className\" = \"CEntityPointBlackHole\" " + point), 34.0f},
      {Entry("wind", "\"className\" = \"CEntityZoneWind\" " + point +
                         "\"m_scale\" = \"2;1\" \"m_rotation\" = \"30\""
                         " \"m_verts\" = { \"0\" = \"0;0\" \"1\" = \"1;0\" \"2\" = \"0;1\" }"),
       124.0f},
      {Entry("twirl", "\"className\" = \"CEntityPointTwirl\" " + point), 24.0f},
      {Entry("spinner", "\"className\" = \"CEntityPointTwirl\" " + point + "\"m_blend\" = \"1.5\""), INFINITY},
      {Entry("push", "\"className\" = \"CEntityZoneDrag\" " + point + "\"m_drag\" = \"-1\""), INFINITY},
  };
  for (const BoundCase& boundCase : cases) {
    LevelGeometry level;
    std::string error;
    // Each case is read alone with the same head and target, so any excess over 24 comes from its
    // own entry.
    ASSERT_TRUE(level.Read(kHead + boundCase.entries + kTarget, error)) << error;
    EXPECT_FLOAT_EQ(level.accelerationBound, boundCase.bound) << boundCase.entries;
  }
}

TEST(ServerLevelGeometry, LevelsWithoutWhatTheChecksNeedAreRefused) {
  const std::string noSpawn =
      "\"root\" = { \"className\" = \"CEntityScene\" }\n"
      "\"main\" = { \"className\" = \"CEntityScene\" \"m_uid\" = \"2\" \"m_parent\" = \"0\" \"m_name\" = \"main\" }\n";
  // Each text gets one step further than the one before: no entries, no main, no spawn, no target.
  // The messages therefore also fix the order in which these are checked.
  const std::pair<std::string, std::string> cases[] = {
      {"", "the template has no entries"},
      {"\"root\" = { \"className\" = \"CEntityScene\" }\n" + kTarget, "no entity named 'main' below the root"},
      {noSpawn + kTarget, "no entity named 'spawn' below 'main'"},
      {kHead, "no target zone with an outline below 'main'"},
  };
  for (const auto& [text, expected] : cases) {
    LevelGeometry level;
    std::string error;
    EXPECT_FALSE(level.Read(text, error));
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
