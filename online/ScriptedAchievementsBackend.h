#pragma once

#include <string>
#include <vector>

#include "online/AchievementsBackend.h"

// A service whose every answer is set by the test that uses it: whether it is
// there, the ids, names and friends, and the answers delivered on the next
// RunCallbacks. It records what it was asked.
class ScriptedAchievementsBackend : public AchievementsBackend {
 public:
  bool Connect() override {
    ++connectAttempts;
    connected = available;
    return connected;
  }
  bool Connected() const override { return connected; }
  uint32_t AppId() const override { return appId; }
  bool PlayerId(uint64_t& id) const override {
    id = playerId;
    return hasPlayerId;
  }
  std::string PlayerName() const override { return playerName; }
  std::string Country() const override { return country; }
  std::vector<FriendEntry> Friends() const override { return friends; }
  void OpenOverlay(const uint64_t* userId) override { overlayRequests.push_back(userId ? *userId : 0); }
  void StoreAchievement(const char* apiName) override { storedAchievements.push_back(apiName ? apiName : ""); }
  void RunCallbacks(AchievementsListener& listener) override { answers.DeliverTo(listener); }

  // Set by the test.
  bool available = true;
  uint32_t appId = 480;
  bool hasPlayerId = true;
  uint64_t playerId = 76561197960287930ull;
  std::string playerName;
  std::string country;
  std::vector<FriendEntry> friends;
  PendingAchievementAnswers answers;  // delivered, then emptied, by RunCallbacks

  // Recorded.
  bool connected = false;
  int connectAttempts = 0;
  std::vector<std::string> storedAchievements;
  std::vector<uint64_t> overlayRequests;  // 0 for the friends list
};
