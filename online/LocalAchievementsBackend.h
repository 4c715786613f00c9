#pragma once

#include "online/AchievementsBackend.h"
#include "online/KeyValueStore.h"

class FileSystem;

// The default service on this platform: no outside program, no player id and
// no friends. Unlocked achievements are kept in "achievements.dat" in the
// documents folder (a store like the player's, name -> unlock time in seconds
// since 1970), so an achievement is unlocked once for good.
class LocalAchievementsBackend : public AchievementsBackend {
 public:
  static constexpr const char* kArchiveName = "achievements.dat";
  static constexpr const char* kUnlockedKey = "unlocked";
  static constexpr uint32_t kLocalAppId = 1;

  explicit LocalAchievementsBackend(FileSystem& fileSystem);

  // Reads the archive; the stored achievements come back as the stats answer.
  bool Connect() override;
  bool Connected() const override { return connected; }
  uint32_t AppId() const override { return kLocalAppId; }
  bool PlayerId(uint64_t& /*id*/) const override { return false; }
  std::string PlayerName() const override { return {}; }
  std::string Country() const override { return {}; }
  std::vector<FriendEntry> Friends() const override { return {}; }
  void OpenOverlay(const uint64_t* /*userId*/) override {}
  // Records and saves a new achievement; one already kept sends no answer.
  void StoreAchievement(const char* apiName) override;
  void RunCallbacks(AchievementsListener& listener) override { answers.DeliverTo(listener); }

 private:
  CKeyValues* Unlocked();

  KeyValueStore store;
  bool connected = false;
  PendingAchievementAnswers answers;
};
