#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The answers an achievements service sends back some time after a request.
// Each names the game it is meant for; answers for another game are ignored.
struct AchievementRecord {
  std::string apiName;
  bool achieved = false;
  int64_t unlockTime = 0;  // seconds since 1970; 0 when not achieved
  std::string displayName;
  std::string description;
  bool hidden = false;
};

struct StatsReceivedAnswer {
  uint64_t gameId = 0;
  int result = 1;  // 1: OK
  std::vector<AchievementRecord> achievements;
};

struct StatsStoredAnswer {
  uint64_t gameId = 0;
  int result = 1;  // 1: OK
};

struct AchievementStoredAnswer {
  uint64_t gameId = 0;
  std::string apiName;
};

// Receives the answers while the backend runs its callbacks.
class AchievementsListener {
 public:
  virtual ~AchievementsListener() = default;
  virtual void OnStatsReceived(const StatsReceivedAnswer& answer) = 0;
  virtual void OnStatsStored(const StatsStoredAnswer& answer) = 0;
  virtual void OnAchievementStored(const AchievementStoredAnswer& answer) = 0;
};

// Answers waiting for the next run of the callbacks.
struct PendingAchievementAnswers {
  std::vector<StatsReceivedAnswer> statsReceived;
  std::vector<StatsStoredAnswer> statsStored;
  std::vector<AchievementStoredAnswer> achievementsStored;

  // Delivers every answer in that order and empties the lists; answers added
  // while the listener runs wait for the next delivery.
  void DeliverTo(AchievementsListener& listener);
};

struct FriendEntry {
  uint64_t id = 0;
  std::string name;  // as the service gives it, unfiltered
};

// The outside service the achievements-and-friends layer talks to: the
// player's identity, the friends list, an overlay and achievements. Every call
// except Connect and Connected may assume a connection.
class AchievementsBackend {
 public:
  virtual ~AchievementsBackend() = default;

  // Opens the connection and asks for the stored achievements (answered
  // through RunCallbacks); false when the service is not there.
  virtual bool Connect() = 0;
  virtual bool Connected() const = 0;
  // The id the answers carry for this game (upper half zero).
  virtual uint32_t AppId() const = 0;
  // False when the service knows no player id.
  virtual bool PlayerId(uint64_t& id) const = 0;
  virtual std::string PlayerName() const = 0;
  // Two-letter country code, or empty.
  virtual std::string Country() const = 0;
  virtual std::vector<FriendEntry> Friends() const = 0;
  // Shows the service's own window: a player's page (userId) or the friends list (null).
  virtual void OpenOverlay(const uint64_t* userId) = 0;
  // Shows full progress, sets the achievement and asks the service to store it.
  virtual void StoreAchievement(const char* apiName) = 0;
  // Delivers the answers that have arrived since the last run.
  virtual void RunCallbacks(AchievementsListener& listener) = 0;
};
