#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "game/replay/ReplayBlob.h"
#include "server/HostileMode.h"
#include "server/ReplayVerifier.h"
#include "tests/server/ServerTestSupport.h"

namespace {

RunRecording WithTimes(const RunRecording& run, const std::function<int32_t(uint32_t, int32_t)>& timeOf) {
  RunRecording changed;
  for (uint32_t i = 0; i < run.SampleCount(); ++i) changed.AppendRaw(timeOf(i, run.TimeAt(i)), run.PointAt(i));
  return changed;
}

struct UploadCase {
  const char* name;
  int level;
  std::function<std::string()> blob;
  const char* verdict;  // stored code; "accepted" is ranked
};

TEST(ServerVerification, EachUploadIsRankedOrRejectedWithItsReason) {
  ServerTestFolder folder;
  RunningServer server(folder);
  const TestPlayer player = server.Register();
  const RunRecording good = SpawnToTarget();
  const UploadCase cases[] = {
      {"straight to the target and resting there", kOpenLevel, [&] { return Encode(good, kOpenLevel); }, "accepted"},
      {"made on another level", kOpenLevel, [&] { return Encode(good, kDividedLevel); }, "level-digest"},
      {"through the middle wall", kDividedLevel, [&] { return Encode(good, kDividedLevel); }, "wall"},
      {"ends before the target", kOpenLevel,
       [] {
         return Encode(FlightPath({-300, 0}, {200, 0}, 40.0f, 3200), kOpenLevel);
       },
       "target"},
      {"touches the target and stops", kOpenLevel, [] { return Encode(SpawnToTarget(0), kOpenLevel); }, "target-stay"},
      {"the same path in a quarter of the time", kOpenLevel,
       [] {
         const RunRecording slow = FlightPath({-300, 0}, {350, 0}, 40.0f, 12800, 64);
         return Encode(WithTimes(slow, [](uint32_t, int32_t ms) { return ms / 4; }), kOpenLevel);
       },
       "speed"},
      {"starts away from the spawn", kOpenLevel,
       [] {
         return Encode(FlightPath({-100, 0}, {350, 0}, 40.0f, 3200), kOpenLevel);
       },
       "start"},
      {"samples 8 ms apart", kOpenLevel,
       [&] { return Encode(WithTimes(good, [](uint32_t i, int32_t ms) { return i == 5 ? ms - 8 : ms; }), kOpenLevel); },
       "spacing"},
      {"two samples at the same time", kOpenLevel,
       [&] {
         return Encode(WithTimes(good, [](uint32_t i, int32_t ms) { return i == 5 ? ms - 16 : ms; }), kOpenLevel);
       },
       "undecodable"},
      {"an inflate bomb", kOpenLevel,
       [] { return HostileMode::InflateBombBlob().substr(0, GameServer::kMaxReplayBytes); }, "undecodable"},
      {"random bytes", kOpenLevel, [] { return std::string(500, '\x5a'); }, "undecodable"},
      {"a header claiming a longer run", kOpenLevel,
       [&] {
         std::string blob = Encode(good, kOpenLevel);
         const int32_t longer = good.LastTime() + 1000;
         std::memcpy(blob.data() + 16, &longer, 4);
         return blob;
       },
       "duration"},
      {"a level without a template", kMissingLevel, [&] { return Encode(good, kOpenLevel); }, "unknown-level"},
  };
  for (const UploadCase& upload : cases) {
    SCOPED_TRACE(upload.name);
    const int64_t rankedBefore = server.store->CountRuns(true);
    httplib::Result result = server.Upload(player, upload.level, upload.blob());
    ASSERT_TRUE(result);
    const bool accepted = std::strcmp(upload.verdict, "accepted") == 0;
    EXPECT_EQ(result->status, accepted ? 200 : 422) << result->body;
    EXPECT_EQ(server.store->CountRuns(true), rankedBefore + (accepted ? 1 : 0));
    if (accepted) continue;
    const std::vector<RejectedRun> rejected = server.store->RejectedRuns(0, 1);
    ASSERT_EQ(rejected.size(), 1u);
    EXPECT_EQ(rejected[0].reason.substr(0, rejected[0].reason.find(':')), upload.verdict) << rejected[0].reason;
    EXPECT_EQ(rejected[0].level, upload.level);
    EXPECT_NE(result->body.find(upload.verdict), std::string::npos) << result->body;
  }
  EXPECT_EQ(server.store->GlobalBoard(kOpenLevel, 10).size(), 1u);
  EXPECT_TRUE(server.store->GlobalBoard(kDividedLevel, 10).empty());
  EXPECT_EQ(server.store->RejectedRuns(kDividedLevel, 100).size(), 1u);
}

TEST(ServerVerification, PathAroundTheMiddleWallIsAccepted) {
  ServerTestFolder folder;
  LevelCatalog levels(folder.DataDir());
  const auto level = levels.Find(kDividedLevel);
  ASSERT_TRUE(level);
  // Up through the gap above the divider (it ends at y = 200), then down to the target.
  RunRecording run = FlightPath({-300, 0}, {-50, 250}, 40.0f, 0);
  AppendLeg(run, FlightPath({-50, 250}, {50, 250}, 40.0f, 0));
  AppendLeg(run, FlightPath({50, 250}, {350, 0}, 40.0f, 3200));
  const VerifyResult result = ReplayVerifier::VerifyPath(*level, run, run.LastTime());
  EXPECT_TRUE(result.Accepted()) << result.Reason();
}

TEST(ServerVerification, SampleGrazingAWallIsRejectedAndOneClearOfItPasses) {
  ServerTestFolder folder;
  LevelCatalog levels(folder.DataDir());
  const auto level = levels.Find(kOpenLevel);
  ASSERT_TRUE(level);
  struct GrazeCase {
    float y;  // of a detour sample, the top wall at y = 300
    bool accepted;
  };
  for (const GrazeCase graze : {GrazeCase{283.0f, true}, GrazeCase{285.0f, false}}) {
    RunRecording run = FlightPath({-300, 0}, {-300, graze.y}, 60.0f, 0);
    AppendLeg(run, FlightPath({-300, graze.y}, {350, 0}, 40.0f, 3200));
    const VerifyResult result = ReplayVerifier::VerifyPath(*level, run, run.LastTime());
    EXPECT_EQ(result.Accepted(), graze.accepted) << graze.y << ": " << result.Reason();
    if (!graze.accepted) {
      EXPECT_EQ(result.verdict, RunVerdict::ThroughWall);
    }
  }
}

// The game measures the wall distance at its frames: a chord between two
// samples may pass a corner nearer than 16 units when both ends are clear.
TEST(ServerVerification, ChordPastACornerCountsItsEndsAndAChordThroughAWallNever) {
  ServerTestFolder folder;
  LevelCatalog levels(folder.DataDir());
  const auto level = levels.Find(kDividedLevel);
  ASSERT_TRUE(level);
  struct PassCase {
    std::vector<float> xs;  // of the samples of a pass over the divider's top (x -1..1, y 200)
    float y;
    int32_t stepMs;
    bool accepted;
  };
  // At y 214.5 the samples at x = -8 and 8 lie 16.1 from the corners, the chord
  // between them 14.5 from the top edge. At y 150 the chord cuts through the divider.
  const PassCase passes[] = {{{-56, -40, -24, -8, 8, 24, 40, 56}, 214.5f, 80, true}, {{-60, 60}, 150.0f, 400, false}};
  for (const PassCase& pass : passes) {
    RunRecording run = FlightPath({-300, 0}, {pass.xs.front() - 16.0f, pass.y}, 40.0f, 0);
    for (float x : pass.xs)
      run.AppendRaw(run.LastTime() + pass.stepMs,
                    {static_cast<int32_t>(x * 16.0f), static_cast<int32_t>(pass.y * 16.0f)});
    AppendLeg(run, FlightPath(Vector2(run.LastPoint().x / 16.0f, pass.y), {350, 0}, 40.0f, 3200));
    const VerifyResult result = ReplayVerifier::VerifyPath(*level, run, run.LastTime());
    EXPECT_EQ(result.Accepted(), pass.accepted) << pass.y << ": " << result.Reason();
    if (!pass.accepted) {
      EXPECT_EQ(result.verdict, RunVerdict::ThroughWall);
    }
  }
}

// Runs flown in the game on levels made by the level compiler: each is
// accepted on its own level, and the path of one is rejected on the other.
TEST(ServerVerification, RunsRecordedByTheGameAreAcceptedOnTheirLevels) {
  LevelCatalog levels(VG_SERVER_FIXTURES);
  RunRecording recordings[2];
  const int numbers[2] = {102, 103};
  for (int i = 0; i < 2; ++i) {
    std::ifstream file(std::string(VG_SERVER_FIXTURES) + "/run_0" + std::to_string(numbers[i]) + ".blob",
                       std::ios::binary);
    const std::string blob((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto level = levels.Find(numbers[i]);
    ASSERT_TRUE(level);
    const VerifyResult result =
        ReplayVerifier::Verify(*level, reinterpret_cast<const uint8_t*>(blob.data()), blob.size());
    EXPECT_TRUE(result.Accepted()) << numbers[i] << ": " << result.Reason();
    ASSERT_TRUE(DecodeReplay(reinterpret_cast<const uint8_t*>(blob.data()), blob.size(), recordings[i]));
  }
  const VerifyResult crossed = ReplayVerifier::VerifyPath(*levels.Find(102), recordings[1], recordings[1].LastTime());
  EXPECT_FALSE(crossed.Accepted());
}

}  // namespace
