/*
 * Checks the achievements layer through two backends: a scripted one, whose answers a test queues
 * by hand, and a local one that writes to a temporary folder. Unlock requests go from the layer to
 * the backend at once, but answers reach the layer only when RunCallbacks is called, so tests
 * queue answers, run the callbacks and then check. Unlock state, log lines, notices and the
 * backend's own record of requests are the evidence. The scripted tests treat 480 as the layer's
 * own game id.
 */
#include "online/AchievementsMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "online/LocalAchievementsBackend.h"
#include "online/ScriptedAchievementsBackend.h"
#include "tests/online/StoreTestFolder.h"
#include "tests/support/LogCapture.h"

namespace {

// A layer over a scripted service; the test keeps a view of the service.
struct ScriptedLayer {
  // Availability is set before the layer is built, because building it already makes the first
  // connection attempt. The raw pointer must be taken before the move, which leaves the local
  // owner empty.
  explicit ScriptedLayer(bool available = true) {
    auto owned = std::make_unique<ScriptedAchievementsBackend>();
    owned->available = available;
    service = owned.get();
    layer = std::make_unique<AchievementsMgr>(std::move(owned));
  }
  // Owned by the layer, so it is valid only as long as the layer lives.
  ScriptedAchievementsBackend* service;
  std::unique_ptr<AchievementsMgr> layer;
};

// Builds one answer holding an unlocked achievement with a time and a locked one with time 0. The
// result field keeps its default, which the layer takes as success. The last value of each entry
// is the one logged as h, so the locked entry shows h:1.
StatsReceivedAnswer StatsWith(uint64_t gameId, const char* achievedName, const char* openName) {
  StatsReceivedAnswer answer;
  answer.gameId = gameId;
  answer.achievements.push_back({achievedName, true, 1700000000, "Fast", "Go fast", false});
  answer.achievements.push_back({openName, false, 0, "Close", "Pass a wall", true});
  return answer;
}

}  // namespace

TEST(AchievementsMgrTest, AnAchievementTheServiceReportedIsNeverSentAgain) {
  ScriptedLayer scripted;
  scripted.service->answers.statsReceived.push_back(StatsWith(480, "speed", "close"));
  scripted.layer->RunCallbacks();
  EXPECT_TRUE(scripted.layer->IsUnlocked("speed"));
  EXPECT_FALSE(scripted.layer->IsUnlocked("close"));
  // The service has already reported this one as achieved, so the call must stop in the layer and
  // leave the backend's list empty.
  scripted.layer->UnlockAchievement("speed");
  EXPECT_TRUE(scripted.service->storedAchievements.empty());

  // Sent again until the service confirms it, then never more.
  scripted.layer->UnlockAchievement("close");
  scripted.layer->UnlockAchievement("close");
  EXPECT_EQ(scripted.service->storedAchievements, (std::vector<std::string>{"close", "close"}));
  // Only this answer ends the resending. The third unlock then adds nothing, and the list stays at
  // two entries.
  scripted.service->answers.achievementsStored.push_back({480, "close"});
  scripted.layer->RunCallbacks();
  scripted.layer->UnlockAchievement("close");
  EXPECT_EQ(scripted.service->storedAchievements.size(), 2u);
}

TEST(AchievementsMgrTest, AnswersForAnotherGameChangeNothing) {
  LogCapture log;
  ScriptedLayer scripted;
  std::vector<std::string> notices;
  scripted.layer->SetUnlockNotice([&](const char* name) { notices.push_back(name); });
  scripted.service->answers.statsReceived.push_back(StatsWith(481, "speed", "close"));
  // The low 32 bits of this id are exactly 480, so a comparison cut down to 32 bits would accept
  // it. The layer has to compare the whole 64-bit id.
  scripted.service->answers.achievementsStored.push_back({(1ull << 32) | 480, "replay"});
  scripted.service->answers.statsStored.push_back({481, 1});
  scripted.layer->RunCallbacks();
  EXPECT_FALSE(scripted.layer->IsUnlocked("speed"));
  EXPECT_FALSE(scripted.layer->IsUnlocked("replay"));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(log.CountContaining("AchievementsMgr: Received"), 0);
  EXPECT_EQ(log.CountContaining("AchievementsMgr: Stored"), 0);
}

TEST(AchievementsMgrTest, AnswersAreLoggedAndAStoredAchievementIsAnnouncedOnce) {
  LogCapture log;
  ScriptedLayer scripted;
  std::vector<std::string> notices;
  scripted.layer->SetUnlockNotice([&](const char* name) { notices.push_back(name); });
  // A failed answer is queued ahead of a good one, which shows that the failure is logged and the
  // later answer is still handled in the same RunCallbacks.
  StatsReceivedAnswer failed;
  failed.gameId = 480;
  failed.result = 2;
  scripted.service->answers.statsReceived.push_back(failed);
  scripted.service->answers.statsReceived.push_back(StatsWith(480, "speed", "close"));
  // For stored stats, result 1 counts as success and 8 as failure. The failure is logged with the
  // same RequestStats wording as a failed request.
  scripted.service->answers.statsStored.push_back({480, 1});
  scripted.service->answers.statsStored.push_back({480, 8});
  scripted.service->answers.achievementsStored.push_back({480, "replay"});
  scripted.service->answers.achievementsStored.push_back({480, "replay"});
  scripted.layer->RunCallbacks();
  EXPECT_EQ(log.Count("AchievementsMgr: RequestStats - failed, 2\n"), 1);
  EXPECT_EQ(log.Count("AchievementsMgr: Received stats and achievements\n"), 1);
  EXPECT_EQ(log.CountContaining("... achievement 'close' unlocked: 0 () (Close - Pass a wall)(h:1)\n"), 1);
  // The match stops after the first two digits of the year, so the test does not depend on how the
  // rest of the time is written.
  EXPECT_EQ(log.CountContaining("... achievement 'speed' unlocked: 1 (20"), 1);
  EXPECT_EQ(log.Count("AchievementsMgr: Stored stats\n"), 1);
  EXPECT_EQ(log.Count("AchievementsMgr: RequestStats - failed, 8\n"), 1);
  // Both answers are logged, but the notice fires only when the achievement changes to unlocked,
  // so the second answer adds none.
  EXPECT_EQ(log.Count("AchievementsMgr: Achievement 'replay' stored\n"), 2);
  EXPECT_EQ(notices, std::vector<std::string>{"replay"});
}

TEST(AchievementsMgrTest, WithoutTheServiceEveryCallIsEmptyAndTriesToConnectAgain) {
  ScriptedLayer scripted(false);
  EXPECT_EQ(scripted.service->connectAttempts, 1);
  std::vector<std::string> ids;
  EXPECT_EQ(scripted.layer->GetPlayerId(), nullptr);
  EXPECT_EQ(scripted.layer->GetPlayerName(), nullptr);
  EXPECT_EQ(scripted.layer->GetFriendIds(ids), 0);
  // Even without a connection the result is an empty tree and not null, so callers can read it
  // without a check.
  EXPECT_EQ(scripted.layer->GetFriendNames()->ChildCount(), 0);
  scripted.layer->OpenOverlay(nullptr);
  scripted.layer->UnlockAchievement("speed");
  // One attempt from the constructor plus one from each of the six calls above gives 7.
  EXPECT_EQ(scripted.service->connectAttempts, 7);
  EXPECT_TRUE(scripted.service->storedAchievements.empty());
  EXPECT_TRUE(scripted.service->overlayRequests.empty());

  // The service comes up: the next call connects and works.
  scripted.service->available = true;
  // Connecting and sending happen within this one call. The list holds a single "speed", so the
  // unlock made while the service was down was not kept for later.
  scripted.layer->UnlockAchievement("speed");
  EXPECT_EQ(scripted.service->storedAchievements, std::vector<std::string>{"speed"});
}

TEST(AchievementsMgrTest, IdsNamesFriendsAndOverlayComeFromTheService) {
  ScriptedLayer scripted;
  // A name of 200 characters comes back cut to 127.
  scripted.service->playerName = std::string(200, 'n');
  // The first name mixes multi-byte characters, quotes and angle brackets, which are all removed,
  // leaving "Ann xb". The second shows that underscore, space, digits and square brackets survive.
  scripted.service->friends = {{76561197960287931ull, "Ann\xC3\xA9\xE2\x82\xAC \"x\"<b>"}, {5, "Bo_b [7]"}};
  ASSERT_NE(scripted.layer->GetPlayerId(), nullptr);
  EXPECT_STREQ(scripted.layer->GetPlayerId(), "76561197960287930");
  ASSERT_NE(scripted.layer->GetPlayerName(), nullptr);
  EXPECT_EQ(std::string(scripted.layer->GetPlayerName()), std::string(127, 'n'));
  std::vector<std::string> ids = {"kept"};
  // Ids are appended to what the caller's list already holds, and the return value is the new size
  // of the list: 1 kept plus 2 friends is 3.
  EXPECT_EQ(scripted.layer->GetFriendIds(ids), 3);
  EXPECT_EQ(ids, (std::vector<std::string>{"kept", "76561197960287931", "5"}));
  const CKeyValues* names = scripted.layer->GetFriendNames();
  EXPECT_STREQ(names->GetString("76561197960287931"), "Ann xb");
  EXPECT_STREQ(names->GetString("5"), "Bo_b [7]");

  scripted.layer->OpenOverlay("76561197960287931");
  scripted.layer->OpenOverlay(nullptr);
  // Text that is not wholly a number is not read as far as it goes: "12ab" asks for id 0, just as
  // null does, and not for 12.
  scripted.layer->OpenOverlay("12ab");
  EXPECT_EQ(scripted.service->overlayRequests, (std::vector<uint64_t>{76561197960287931ull, 0, 0}));
  // The id was read successfully before, so the null below shows that the layer asks the service
  // again and does not hand out an old value.
  scripted.service->hasPlayerId = false;
  EXPECT_EQ(scripted.layer->GetPlayerId(), nullptr);
}

TEST(AchievementsMgrTest, TheLocalServiceKeepsEachUnlockOnceAcrossStarts) {
  StoreTestFolder folder;
  LogCapture log;
  {
    // The inner block ends this layer's life before the archive is read and a second layer is
    // opened on the same folder.
    AchievementsMgr layer(std::make_unique<LocalAchievementsBackend>(folder.fileSystem));
    EXPECT_EQ(layer.GetPlayerId(), nullptr);
    std::vector<std::string> ids;
    EXPECT_EQ(layer.GetFriendIds(ids), 0);
    layer.RunCallbacks();
    layer.UnlockAchievement("first_step");
    layer.UnlockAchievement("first_step");  // before the answer: the service keeps it once
    // Two requests went out before this point, yet only one stored answer comes back, which is why
    // the log count below is 1.
    layer.RunCallbacks();
    layer.UnlockAchievement("first_step");
    layer.UnlockAchievement("close");
    layer.RunCallbacks();
    EXPECT_TRUE(layer.IsUnlocked("close"));
  }
  EXPECT_EQ(log.Count("AchievementsMgr: Achievement 'first_step' stored\n"), 1);
  EXPECT_EQ(log.Count("AchievementsMgr: Achievement 'close' stored\n"), 1);

  // Reads the archive directly, without the backend, to prove what was written: a matching
  // checksum and one entry for each achievement, with a value above zero.
  bool checksumMatches = false;
  const std::string text = folder.ReadEntry(LocalAchievementsBackend::kArchiveName);
  CKeyValues* tree = KeyValueStore::ParseStoreText(text.data(), text.size(), checksumMatches);
  ASSERT_NE(tree, nullptr) << text;
  EXPECT_TRUE(checksumMatches);
  const CKeyValues* unlocked = tree->FindChild("unlocked");
  ASSERT_NE(unlocked, nullptr) << text;
  EXPECT_EQ(unlocked->ChildCount(), 2);
  EXPECT_GT(unlocked->GetInt("first_step"), 0);
  // The parsed tree belongs to the test and has to be destroyed by hand.
  CKeyValues::Destroy(tree);

  // A later start knows both and sends neither again.
  AchievementsMgr layer(std::make_unique<LocalAchievementsBackend>(folder.fileSystem));
  // The callbacks run before the first check, as in the first start. The count for 'close' then
  // stays at 1, because the unlock is already known and brings no new answer.
  layer.RunCallbacks();
  EXPECT_TRUE(layer.IsUnlocked("first_step"));
  layer.UnlockAchievement("close");
  layer.RunCallbacks();
  EXPECT_EQ(log.Count("AchievementsMgr: Achievement 'close' stored\n"), 1);
}
