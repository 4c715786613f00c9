/*
 * Checks a list of ghost runs at three points: loading the stored best run into entry 0,
 * instancing one entity per entry under a scene, and moving and colouring those entities as run
 * time advances. The fixture encodes recordings into a temporary folder, so loading goes through
 * the real archive and decoder. Instancing uses hand-built templates instead, which can be told to
 * fail. Log lines are compared as exact text, including the blob's byte count.
 */
#include "game/replay/GhostList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/filesystem/FileSystem.h"
#include "engine/stage/EntityScene.h"
#include "engine/text/EntityText.h"
#include "game/GameClasses.h"
#include "game/replay/ReplayBlob.h"
#include "online/ReplayArchive.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"
#include "tests/game/flight/FlightTestSupport.h"
#include "tests/game/replay/ReplayBlobFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

// "game_ghost" as the data build it: a scene holding a sprite-less scene and
// the label text (besides the flight tests' craft and touch marker).
class GhostTemplates : public HandMadeTemplates {
 public:
  // Only "game_ghost" is built here; other names go to the base templates. The attach order
  // matters: the label has to be the second child, because the label test reaches it as the first
  // child's next sibling and casts it without a check.
  CEntity* Instantiate(const char* name) override {
    if (std::string(name) != "game_ghost") return HandMadeTemplates::Instantiate(name);
    if (!available) return nullptr;
    auto* ghost = new CEntityScene();
    (new CEntityScene())->AttachTo(ghost);
    (new CEntityText())->AttachTo(ghost);
    return ghost;
  }
  // Set to false before InstanceAll to make the ghost template return null.
  bool available = true;
};

class GhostListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameClasses();
    fileSystem.Init((folder.Path() + "/documents/").c_str(), (folder.Path() + "/cache/").c_str(),
                    (folder.Path() + "/temp/").c_str());
    folder.Write("documents/.keep", "");
  }

  // Stores the run as the level's best and returns the encoded bytes, whose size the log line must
  // quote. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
  std::vector<uint8_t> StoreBest(int level, const RunRecording& run) {
    ReplayBlob blob;
    EXPECT_TRUE(EncodeReplay(run, Sha1("level", 5), blob));
    EXPECT_TRUE(ReplayArchive::WriteBest(fileSystem, level, blob.bytes));
    return blob.bytes;
  }

  // Declared before the file system so that it is destroyed after it.
  TempFolder folder;
  FileSystem fileSystem;
};

uint32_t ChildCount(const CEntity& parent) {
  uint32_t count = 0;
  for (const CEntity* child = parent.m_firstChild; child; child = child->m_nextSibling) ++count;
  return count;
}

// A two-sample run from 16 ms to 400 ms that ends at x / 16 units, so 160 ends at 10 units.
RunRecording Attempt(int number, int32_t x) {
  RunRecording run = MakeRecording({16, 400}, {{0, 0}, {x, 0}});
  run.SetLabel(GhostList::AttemptLabel(number));
  return run;
}

TEST_F(GhostListTest, LoadBestGhostAppendsOrReplacesEntryZeroAndLogsTheOutcome) {
  GhostList ghosts;
  {
    LogCapture log;
    // Nothing is stored yet, which counts as ordinary: info level and 0 bytes. The undecodable
    // blob further down is logged as a warning instead.
    EXPECT_FALSE(ghosts.LoadBestGhost(fileSystem, 101));
    EXPECT_TRUE(log.ContainsAtLevel("Unable to update BEST replay for level 101 (0 bytes)\n", kLogInfo)) << log.All();
    EXPECT_TRUE(ghosts.Empty());
  }
  const RunRecording best = MakeRecording({16, 32, 48}, {{16, 16}, {32, 32}, {48, 48}});
  const size_t blobSize = StoreBest(101, best).size();
  {
    LogCapture log;
    EXPECT_TRUE(ghosts.LoadBestGhost(fileSystem, 101));
    EXPECT_TRUE(log.Contains("Update BEST replay for level 101 (" + std::to_string(blobSize) + " bytes)\n"))
        << log.All();
  }
  ASSERT_EQ(ghosts.Count(), 1u);
  EXPECT_TRUE(ghosts.At(0).SameSamples(best));
  EXPECT_EQ(ghosts.At(0).Label(), "YOUR\nBEST");

  // Later attempts follow the best; a reloaded best replaces entry 0 only.
  ghosts.Append(Attempt(1, 160));
  ghosts.Append(Attempt(2, 320));
  const RunRecording faster = MakeRecording({16, 24}, {{0, 0}, {8, 8}});
  StoreBest(101, faster);
  EXPECT_TRUE(ghosts.LoadBestGhost(fileSystem, 101));
  ASSERT_EQ(ghosts.Count(), 3u);
  EXPECT_TRUE(ghosts.At(0).SameSamples(faster));
  EXPECT_EQ(ghosts.At(1).Label(), "#1");
  EXPECT_EQ(ghosts.Last().Label(), "#2");

  // A best that does not decode leaves the list alone.
  ASSERT_TRUE(ReplayArchive::WriteBest(fileSystem, 101, {'V', 'G', '0', '1', 0}));
  LogCapture log;
  EXPECT_FALSE(ghosts.LoadBestGhost(fileSystem, 101));
  EXPECT_TRUE(log.ContainsAtLevel("Unable to update BEST replay for level 101 (5 bytes)\n", kLogWarning)) << log.All();
  EXPECT_TRUE(ghosts.At(0).SameSamples(faster));
}

TEST_F(GhostListTest, GhostsShowTheirLabelsFollowTheirRunsAndTurnRedAtTheEnd) {
  GhostList ghosts;
  // Positions are in 1/16 units, so 16 * 300 is 300 units, covered in the 300 ms between the
  // samples.
  ghosts.SetBest(MakeRecording({100, 400}, {{0, 0}, {16 * 300, 0}}));  // 1000 units/s along x
  ghosts.Append(Attempt(3, 16 * 64));
  GhostTemplates templates;
  CEntityScene main;
  ghosts.InstanceAll(templates, &main);
  ASSERT_EQ(ChildCount(main), 2u);
  for (uint32_t i = 0; i < ghosts.Count(); ++i) {
    ASSERT_EQ(ghosts.EntityAt(i)->m_parent, &main);
    auto* label = static_cast<CEntityText*>(ghosts.EntityAt(i)->m_firstChild->m_nextSibling);
    EXPECT_STREQ(label->m_string.Get(), ghosts.At(i).Label().c_str());
  }

  const struct {
    double t;
    float x;      // the best ghost's position
    float alpha;  // its alpha with the craft at the origin
    bool red;
  } steps[] = {
      {0.1, 0.0f, 0.2f, false},   {0.13, 30.0f, 0.2f, false},  {0.18, 80.0f, 0.6f, false},
      {0.4, 300.0f, 1.0f, false}, {0.401, 300.0f, 1.0f, true}, {9.0, 300.0f, 1.0f, true},
  };
  auto* best = static_cast<CEntityRenderable*>(ghosts.EntityAt(0));
  // At t 0.18 the ghost is 80 ms past its first sample, so it stands at 80 units with alpha 0.6.
  // At 0.4, exactly the last sample, it is still white; 0.401 turns it red and the position stays
  // at 300.
  for (const auto& step : steps) {
    ghosts.Update(step.t, {0.0f, 0.0f});
    EXPECT_NEAR(best->GetPosition().x, step.x, 1e-3) << "t " << step.t;
    EXPECT_NEAR(best->m_color.a, step.alpha, 1e-5) << "t " << step.t;
    // The expected colour borrows the ghost's own alpha, checked just above, so only green and
    // blue tell red from white.
    const Color expected = step.red ? Color(1, 0, 0, best->m_color.a) : Color(1, 1, 1, best->m_color.a);
    EXPECT_EQ(best->m_color.g, expected.g) << "t " << step.t;
    EXPECT_EQ(best->m_color.b, expected.b) << "t " << step.t;
    EXPECT_EQ(best->m_color.r, 1.0f) << "t " << step.t;
  }
  // The alpha follows the distance to the craft, not to the origin.
  ghosts.Update(0.4, {300.0f, 0.0f});
  // Ghost and craft are both at 300, so the distance is 0 and the alpha drops to 0.2, although the
  // same time gave 1.0 with the craft at the origin.
  EXPECT_FLOAT_EQ(best->m_color.a, 0.2f);
  EXPECT_FLOAT_EQ(GhostList::AlphaAt(128.0f), 1.0f);
  EXPECT_FLOAT_EQ(GhostList::AlphaAt(500.0f), 1.0f);
}

TEST_F(GhostListTest, MissingGhostTemplateShowsNoGhostsAndUpdatesNothing) {
  GhostList ghosts;
  ghosts.Append(Attempt(1, 16));
  ghosts.Append(Attempt(2, 32));
  GhostTemplates templates;
  templates.available = false;
  CEntityScene main;
  LogCapture log;
  ghosts.InstanceAll(templates, &main);
  // Two ghosts are listed, yet the message must appear once, not once per ghost.
  EXPECT_EQ(log.Count("Ghosts: 'game_ghost' does not instance; ghosts are not shown\n"), 1) << log.All();
  EXPECT_EQ(ghosts.EntityAt(0), nullptr);
  EXPECT_EQ(ChildCount(main), 0u);
  // Has no expectation after it: the update must simply get through entries whose entity is null.
  ghosts.Update(1.0, {0, 0});
}

}  // namespace
