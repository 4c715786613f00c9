#include "online/LocalAchievementsBackend.h"

#include <ctime>

#include "core/KeyValues.h"
#include "core/LogSystem.h"

namespace {

constexpr int kResultOk = 1;
constexpr int kResultFailed = 2;

}  // namespace

LocalAchievementsBackend::LocalAchievementsBackend(FileSystem& fileSystem)
    : store(fileSystem, FolderDocuments, kArchiveName) {}

CKeyValues* LocalAchievementsBackend::Unlocked() {
  CKeyValues* unlocked = store.Tree()->FindChild(kUnlockedKey);
  if (!unlocked || unlocked->Type() != KeyValueType::Object) {
    unlocked = store.Tree()->GetOrCreatePath(kUnlockedKey);
    unlocked->SetObject();
  }
  return unlocked;
}

bool LocalAchievementsBackend::Connect() {
  if (connected) return true;
  // A damaged archive is kept aside by the store and counts as empty.
  store.Load();
  connected = true;
  StatsReceivedAnswer answer;
  answer.gameId = kLocalAppId;
  answer.result = kResultOk;
  for (CKeyValues* entry = Unlocked()->FirstChild(); entry; entry = entry->Next()) {
    AchievementRecord record;
    record.apiName = entry->Key() ? entry->Key() : "";
    record.achieved = true;
    record.unlockTime = entry->IntValue();
    record.displayName = record.apiName;
    answer.achievements.push_back(record);
  }
  answers.statsReceived.push_back(answer);
  return true;
}

void LocalAchievementsBackend::StoreAchievement(const char* apiName) {
  if (!apiName || !*apiName) return;
  CKeyValues* unlocked = Unlocked();
  if (unlocked->FindChild(apiName)) return;
  CKeyValues* entry = unlocked->AddChild(new CKeyValues(apiName));
  entry->SetInt(static_cast<int32_t>(time(nullptr)));
  store.MarkModified();
  if (!store.Save()) {
    // Forgotten again, so that the next unlock tries once more.
    unlocked->RemoveChild(entry);
    CKeyValues::Destroy(entry);
    Log(kLogNet, kLogError, "AchievementsMgr: '%s' could not be kept in '%s'\n", apiName, kArchiveName);
    answers.statsStored.push_back({kLocalAppId, kResultFailed});
    return;
  }
  answers.statsStored.push_back({kLocalAppId, kResultOk});
  answers.achievementsStored.push_back({kLocalAppId, apiName});
}
