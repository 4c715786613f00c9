#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/AchievementsBackend.h"

class CKeyValues;

// The achievements-and-friends layer: the player's id and name as an outside
// service knows them, the friends list, the service's overlay, and the
// achievements, each sent to the service only until it is known to be
// unlocked. Every operation first makes sure the service is connected (trying
// again while it keeps failing) and gives its empty result otherwise, so the
// game plays on without it. The game object owns one; g_achievementsMgr
// reaches it.
class AchievementsMgr : public AchievementsListener {
 public:
  // Takes the backend and tries to connect.
  explicit AchievementsMgr(std::unique_ptr<AchievementsBackend> backend);
  ~AchievementsMgr() override;
  AchievementsMgr(const AchievementsMgr&) = delete;
  AchievementsMgr& operator=(const AchievementsMgr&) = delete;

  // Connects and logs the player's name and country; true when connected.
  bool Init();
  // The player's id as decimal text, or none.
  const char* GetPlayerId();
  // The player's name (at most 127 bytes), or none.
  const char* GetPlayerName();
  // Appends each friend's id as decimal text; returns the list's count.
  int GetFriendIds(std::vector<std::string>& ids);
  // Refills and returns the friend names: id text -> name with only the characters a display name keeps.
  const CKeyValues* GetFriendNames();
  // A player's page for decimal id text, or the friends list for none.
  void OpenOverlay(const char* idText);
  // Sends the achievement unless it is known to be unlocked.
  void UnlockAchievement(const char* apiName);
  bool IsUnlocked(const char* apiName) const;
  // Once per frame: the service's answers arrive here.
  void RunCallbacks();
  // Called with each achievement the service confirms as newly stored (the in-game notice).
  void SetUnlockNotice(std::function<void(const char*)> notice) { unlockNotice = std::move(notice); }

  void OnStatsReceived(const StatsReceivedAnswer& answer) override;
  void OnStatsStored(const StatsStoredAnswer& answer) override;
  void OnAchievementStored(const AchievementStoredAnswer& answer) override;

 private:
  bool EnsureConnected();
  bool IsThisGame(uint64_t gameId) const;
  void RecordUnlocked(const char* apiName);

  std::unique_ptr<AchievementsBackend> backend;
  std::string idText;
  std::string playerName;
  CKeyValues* unlocked;     // api name -> 1
  CKeyValues* friendNames;  // id text -> name
  std::function<void(const char*)> unlockNotice;
};

// The one layer while the game exists; none otherwise.
extern AchievementsMgr* g_achievementsMgr;
