// The game-server client against the local game server on a loopback port:
// registration, profile, uploads, boards and their cache, replays watched by
// another player, retry pacing, and servers that answer badly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "game/replay/ReplayBlob.h"
#include "online/ReplayArchive.h"
#include "online/ServerClient.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/server/ServerTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int64_t kStartTime = 1800000000;

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

struct WatchedRun {
  int level = 0;
  std::vector<uint8_t> blob;
  std::string name;
};

// One player: a client with its own folders, a clock the test moves, and the
// runs it was asked to play.
class OnlinePlayer {
 public:
  explicit OnlinePlayer(int port) : client(folder.fileSystem, folder.KeyPath().string()) {
    OnlineSettings settings;
    settings.ApplyServer("http://127.0.0.1:" + std::to_string(port));
    client.SetSettings(settings);
    client.SetClock([this] { return now; });
    client.SetReplayCheck([](int, const std::vector<uint8_t>& blob) {
      RunRecording recording;
      return DecodeReplay(blob, recording);
    });
    client.SetReplayPlayer([this](int level, const std::vector<uint8_t>& blob, const char* name) {
      watched.push_back({level, blob, name});
      return true;
    });
  }

  // Runs frames until done() holds; false after 20 s.
  bool RunUntil(const std::function<bool()>& done) {
    return StepUntil([this] { client.Update(++frame); }, done);
  }
  bool RunUntilIdle() {
    client.Update(++frame);
    return RunUntil([this] { return client.NetworkIdle(); });
  }
  bool Register() {
    return RunUntil([this] { return tree()->GetString("config/uid") && client.NetworkIdle(); });
  }
  CKeyValues* tree() { return client.UserStore().Tree(); }
  CKeyValues* cache() { return client.CacheStore().Tree(); }
  bool Synced(int level) { return !tree()->FindPath(FormatPath("level/%d/sync", level)); }

  StoreTestFolder folder;
  ServerClient client;
  int64_t now = kStartTime;
  double frame = 0.0;
  std::vector<WatchedRun> watched;
};

class ServerClientOnlineTest : public ::testing::Test {
 protected:
  explicit ServerClientOnlineTest(ServerSettings settings = RunningServer::NoLimits()) : server(folder, settings) {}

  static std::vector<uint8_t> GoodRun(int restMs = 3200) { return Bytes(Encode(SpawnToTarget(restMs), kOpenLevel)); }
  static int DurationOf(const std::vector<uint8_t>& blob) {
    ReplayHeader header;
    return ReadReplayHeader(blob.data(), blob.size(), header) ? static_cast<int>(header.durationMs) : -1;
  }

  ServerTestFolder folder;
  RunningServer server;
};

}  // namespace

TEST_F(ServerClientOnlineTest, RegistersSyncsUploadsAndAnotherPlayerWatchesTheBest) {
  LogCapture log;
  OnlinePlayer pilot(server.port);
  ASSERT_TRUE(pilot.Register());
  const std::string uid = pilot.tree()->GetString("config/uid");
  const std::string secret = pilot.client.GetConfigString("secret");
  EXPECT_FALSE(secret.empty());

  pilot.client.SetSteamId("76561198000000001", "Ace\xE2\x84\xA2 Pilot <3");
  EXPECT_STREQ(pilot.client.GetName(), "Ace Pilot 3");
  const std::vector<uint8_t> blob = GoodRun();
  ASSERT_TRUE(pilot.client.SaveBest(kOpenLevel, DurationOf(blob), 420, blob));
  ASSERT_TRUE(pilot.RunUntil([&] { return pilot.Synced(kOpenLevel) && !pilot.tree()->FindPath("me/sync"); }));
  EXPECT_EQ(pilot.tree()->GetInt("stats/upload"), static_cast<int>(blob.size()));

  OnlinePlayer watcher(server.port);
  EXPECT_EQ(watcher.client.GetGlobalLeaderboard(kOpenLevel, false), nullptr);
  ASSERT_TRUE(watcher.RunUntilIdle());
  CKeyValues* board = watcher.client.GetGlobalLeaderboard(kOpenLevel, false);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->GetInt("timestamp"), kStartTime);
  const CKeyValues* best = board->FindPath("scores")->FirstChild();
  ASSERT_NE(best, nullptr);
  EXPECT_STREQ(best->GetString("uid"), uid.c_str());
  EXPECT_STREQ(best->GetString("name"), "Ace Pilot 3");
  EXPECT_EQ(best->GetInt("time"), DurationOf(blob));

  // Downloaded, cached and played; the second time it comes from the cache.
  watcher.client.WatchReplay(best);
  ASSERT_TRUE(watcher.RunUntilIdle());
  ASSERT_EQ(watcher.watched.size(), 1u);
  EXPECT_EQ(watcher.watched[0].blob, blob);
  EXPECT_EQ(watcher.watched[0].name, "Ace Pilot 3");
  std::vector<uint8_t> cached;
  EXPECT_TRUE(ReplayArchive::ReadDownloaded(
      watcher.folder.fileSystem, ReplayArchive::DownloadedEntry(uid.c_str(), kOpenLevel, best->GetInt("ts")), cached));
  EXPECT_EQ(cached, blob);
  watcher.client.WatchReplay(best);
  EXPECT_TRUE(watcher.client.NetworkIdle());
  EXPECT_EQ(watcher.watched.size(), 2u);
  EXPECT_EQ(watcher.tree()->GetInt("stats/replay"), 2);
  EXPECT_EQ(watcher.tree()->GetInt("stats/download"), static_cast<int>(blob.size()));

  // The friends board of a player whose platform friend is the pilot.
  watcher.client.SetFriendIds({"76561198000000001", "not-a-number"});
  EXPECT_EQ(watcher.client.FriendsRank(kOpenLevel, 1), -1);
  watcher.client.GetFriendsLeaderboard(kOpenLevel, false);
  ASSERT_TRUE(watcher.RunUntilIdle());
  EXPECT_EQ(watcher.client.FriendsRank(kOpenLevel, DurationOf(blob)), 1);
  EXPECT_EQ(watcher.client.FriendsRank(kOpenLevel, DurationOf(blob) + 1), 2);

  for (const std::string& line : log.lines) {
    EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(line.find("sig="), std::string::npos) << line;
  }
  EXPECT_GT(log.CountContaining("Req: POST '" + std::string("http://127.0.0.1:") + std::to_string(server.port) +
                                "/replay'..."),
            0);
}

TEST_F(ServerClientOnlineTest, BoardsAreFetchedAgainAfterHalfAnHourOrANewBest) {
  OnlinePlayer player(server.port);
  ASSERT_TRUE(player.Register());
  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  ASSERT_TRUE(player.RunUntilIdle());
  ASSERT_NE(player.client.GetGlobalLeaderboard(kOpenLevel, false), nullptr);
  EXPECT_TRUE(player.client.NetworkIdle());
  // The world's board, as if fetched at the same time (this server keeps none).
  const int world = kOpenLevel / 100 * 100;
  player.cache()->SetIntAt(FormatPath("global/%d/timestamp", world), static_cast<int32_t>(kStartTime));

  player.now = kStartTime + ServerClient::kBoardMaxAgeSeconds;
  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  EXPECT_TRUE(player.client.NetworkIdle()) << "refetched at exactly 1800 s";
  player.now += 1;
  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  EXPECT_FALSE(player.client.NetworkIdle()) << "not refetched after 1801 s";
  ASSERT_TRUE(player.RunUntilIdle());
  EXPECT_EQ(player.cache()->GetInt(FormatPath("global/%d/timestamp", kOpenLevel)), player.now);

  // A new best drops both timestamps; the next view fetches and shows it.
  const std::vector<uint8_t> blob = GoodRun();
  ASSERT_TRUE(player.client.SaveBest(kOpenLevel, DurationOf(blob), 420, blob));
  for (int level : {kOpenLevel, world})
    EXPECT_EQ(player.cache()->FindPath(FormatPath("global/%d/timestamp", level)), nullptr) << level;
  ASSERT_TRUE(player.RunUntil([&] { return player.Synced(kOpenLevel) && player.client.NetworkIdle(); }));
  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  ASSERT_TRUE(player.RunUntilIdle());
  const CKeyValues* scores = player.client.GetGlobalLeaderboard(kOpenLevel, false)->FindPath("scores");
  ASSERT_NE(scores->FirstChild(), nullptr);
  EXPECT_EQ(scores->FirstChild()->GetInt("time"), DurationOf(blob));
}

TEST_F(ServerClientOnlineTest, ARunThatCannotBeSentDoesNotHoldBackTheNextLevel) {
  OnlinePlayer player(server.port);
  ASSERT_TRUE(player.Register());
  const std::vector<uint8_t> good = GoodRun();
  // Level 102: a run recorded on another level, which the server refuses (4xx).
  const std::vector<uint8_t> otherLevel = Bytes(Encode(SpawnToTarget(), kOpenLevel));
  ASSERT_TRUE(player.client.SaveBest(kDividedLevel, DurationOf(otherLevel), 1, otherLevel));
  // Level 103: no recording at all; it is never sent.
  ASSERT_TRUE(player.client.SaveBest(kMissingLevel, 900, 1, Bytes("not a recording")));
  ASSERT_TRUE(player.client.SaveBest(kOpenLevel, DurationOf(good), 420, good));
  ASSERT_TRUE(player.RunUntil([&] {
    return player.Synced(kDividedLevel) && player.Synced(kMissingLevel) && player.Synced(kOpenLevel) &&
           player.client.NetworkIdle();
  }));
  EXPECT_EQ(player.tree()->GetInt("stats/upload"), static_cast<int>(otherLevel.size() + good.size()));
  EXPECT_EQ(player.client.UploadSlot().Failures(), 0u);
  ASSERT_EQ(server.store->GlobalBoard(kOpenLevel, 10).size(), 1u);
  EXPECT_TRUE(server.store->GlobalBoard(kDividedLevel, 10).empty());
}

TEST(ServerClientPacingTest, FailedRegistrationsWaitOneTwoFourEightAndSixteenSeconds) {
  OnlinePlayer player(ClosedLoopbackPort());
  for (int64_t pause : {1, 2, 4, 8, 16}) {
    ASSERT_TRUE(player.RunUntilIdle());
    const uint32_t failures = player.client.RegistrationSlot().Failures();
    const int64_t failedAt = player.now;
    player.now = failedAt + pause - 1;
    player.client.Update(++player.frame);
    EXPECT_TRUE(player.client.NetworkIdle()) << "tried again before " << pause << " s";
    player.now = failedAt + pause;
    player.client.Update(++player.frame);
    EXPECT_FALSE(player.client.NetworkIdle()) << "not tried again after " << pause << " s";
    ASSERT_TRUE(player.RunUntilIdle());
    EXPECT_EQ(player.client.RegistrationSlot().Failures(), failures + 1);
  }
  // Without a user id nothing is signed or uploaded, but boards are asked for.
  EXPECT_EQ(player.client.BuildSignedRequest(HttpRequest::kGet, "users/update", "uid=x"), nullptr);
  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  EXPECT_FALSE(player.client.NetworkIdle());
}

TEST(RequestSlotTest, ThePauseDoublesFromOneSecondAndStopsAtAnHour) {
  RequestSlot slot;
  EXPECT_TRUE(slot.CanStart(0));
  const struct {
    int failures;
    int64_t pause;
  } cases[] = {{1, 1}, {2, 2}, {5, 16}, {12, 2048}, {13, 3600}, {40, 3600}, {100000, 3600}};
  int failed = 0;
  for (const auto& entry : cases) {
    while (failed < entry.failures) slot.Failed(1000), ++failed;
    EXPECT_EQ(slot.PauseSeconds(), entry.pause) << entry.failures;
    EXPECT_FALSE(slot.CanStart(1000 + entry.pause - 1));
    EXPECT_TRUE(slot.CanStart(1000 + entry.pause));
  }
}

namespace {

class HostileServerTest : public ServerClientOnlineTest, public ::testing::WithParamInterface<HostileMode::Kind> {
 protected:
  HostileServerTest() : ServerClientOnlineTest(HostileSettings(GetParam())) {}
};

}  // namespace

// Nothing a bad answer carries is stored, cached or played, and nothing crashes.
TEST_P(HostileServerTest, NothingFromABadAnswerIsKept) {
  OnlinePlayer player(server.port);
  ASSERT_TRUE(player.RunUntilIdle());
  EXPECT_EQ(player.tree()->FindPath("config/uid"), nullptr);
  EXPECT_GT(player.client.RegistrationSlot().Failures(), 0u);

  player.client.GetGlobalLeaderboard(kOpenLevel, false);
  ASSERT_TRUE(player.RunUntilIdle());
  EXPECT_EQ(player.client.GetGlobalLeaderboard(kOpenLevel, false), nullptr);

  CKeyValues entry;
  entry.SetStringAt("uid", "someone");
  entry.SetStringAt("name", "Someone");
  entry.SetIntAt("level", kOpenLevel);
  entry.SetIntAt("ts", 5);
  entry.SetIntAt("time", 4000);
  for (int attempt = 0; attempt < 4; ++attempt) {
    player.client.WatchReplay(&entry);
    ASSERT_TRUE(player.RunUntilIdle());
  }
  EXPECT_TRUE(player.watched.empty());
  std::vector<uint8_t> cached;
  EXPECT_FALSE(ReplayArchive::ReadDownloaded(player.folder.fileSystem, "someone/0101-5", cached));
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileServerTest,
                         ::testing::Values(HostileMode::Kind::WrongTypes, HostileMode::Kind::HugeBodies,
                                           HostileMode::Kind::GzipBombs, HostileMode::Kind::Redirects,
                                           HostileMode::Kind::ServerErrors),
                         [](const auto& info) {
                           std::string name = HostileMode::kNames[static_cast<int>(info.param)];
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

namespace {

class GarbageReplayTest : public ServerClientOnlineTest {
 protected:
  GarbageReplayTest() : ServerClientOnlineTest(HostileSettings(HostileMode::Kind::GarbageReplays)) {}
};

}  // namespace

TEST_F(GarbageReplayTest, ABadDownloadIsNeverCachedOrPlayed) {
  OnlinePlayer pilot(server.port);
  ASSERT_TRUE(pilot.Register());
  const std::vector<uint8_t> blob = GoodRun();
  ASSERT_TRUE(pilot.client.SaveBest(kOpenLevel, DurationOf(blob), 420, blob));
  ASSERT_TRUE(pilot.RunUntil([&] { return pilot.Synced(kOpenLevel) && pilot.client.NetworkIdle(); }));
  pilot.client.GetGlobalLeaderboard(kOpenLevel, true);
  ASSERT_TRUE(pilot.RunUntilIdle());
  const CKeyValues* best = pilot.client.GetGlobalLeaderboard(kOpenLevel, false)->FindPath("scores")->FirstChild();
  ASSERT_NE(best, nullptr);
  // Random bytes, an inflate bomb, a cut blob, a bare magic: one each.
  for (int attempt = 0; attempt < 4; ++attempt) {
    pilot.client.WatchReplay(best);
    ASSERT_TRUE(pilot.RunUntilIdle());
  }
  EXPECT_TRUE(pilot.watched.empty());
  EXPECT_EQ(pilot.tree()->GetInt("stats/download"), 0);
}
