#include "online/AchievementsMgr.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <ctime>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/TextFunctions.h"

AchievementsMgr* g_achievementsMgr = nullptr;

namespace {

constexpr int kResultOk = 1;
constexpr size_t kMaxNameBytes = 127;

std::string DecimalText(uint64_t id) {
  char text[24];
  snprintf(text, sizeof(text), "%" PRIu64, id);
  return text;
}

// Whole-text unsigned decimal; false for anything else.
bool ParseDecimalId(const char* text, uint64_t& id) {
  if (!text || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long parsed = strtoull(text, &end, 10);
  if (errno != 0 || *end != '\0') return false;
  id = parsed;
  return true;
}

std::string LocalTimeText(int64_t seconds) {
  if (seconds <= 0) return {};
  const time_t stamp = static_cast<time_t>(seconds);
  tm local{};
  if (!localtime_r(&stamp, &local)) return {};
  char text[64];
  strftime(text, sizeof(text), "%Y-%m-%d %X", &local);
  return text;
}

CKeyValues* NewObject() {
  auto* node = new CKeyValues();
  node->SetObject();
  return node;
}

}  // namespace

AchievementsMgr::AchievementsMgr(std::unique_ptr<AchievementsBackend> backend)
    : backend(std::move(backend)), unlocked(NewObject()), friendNames(NewObject()) {
  Log(kLogNet, kLogInfo, "AchievementsMgr: Init...\n");
  if (this->backend && !this->backend->Connected()) Init();
}

AchievementsMgr::~AchievementsMgr() {
  Log(kLogNet, kLogInfo, "AchievementsMgr: Shutdown...\n");
  if (g_achievementsMgr == this) g_achievementsMgr = nullptr;
  CKeyValues::Destroy(unlocked);
  CKeyValues::Destroy(friendNames);
}

bool AchievementsMgr::Init() {
  if (!backend || !backend->Connect()) return false;
  playerName = backend->PlayerName();
  if (playerName.size() > kMaxNameBytes) playerName.resize(kMaxNameBytes);
  Log(kLogNet, kLogInfo, "AchievementsMgr: Player name: %s ()(%s)\n", playerName.c_str(), backend->Country().c_str());
  return true;
}

bool AchievementsMgr::EnsureConnected() { return backend && (backend->Connected() || Init()); }

const char* AchievementsMgr::GetPlayerId() {
  uint64_t id = 0;
  if (!EnsureConnected() || !backend->PlayerId(id)) return nullptr;
  idText = DecimalText(id);
  return idText.c_str();
}

const char* AchievementsMgr::GetPlayerName() {
  if (!EnsureConnected()) return nullptr;
  playerName = backend->PlayerName();
  if (playerName.size() > kMaxNameBytes) playerName.resize(kMaxNameBytes);
  return playerName.empty() ? nullptr : playerName.c_str();
}

int AchievementsMgr::GetFriendIds(std::vector<std::string>& ids) {
  if (EnsureConnected())
    for (const FriendEntry& entry : backend->Friends()) ids.push_back(DecimalText(entry.id));
  return static_cast<int>(ids.size());
}

const CKeyValues* AchievementsMgr::GetFriendNames() {
  friendNames->ClearChildren();
  if (!EnsureConnected()) return friendNames;
  for (const FriendEntry& entry : backend->Friends())
    friendNames->SetStringAt(DecimalText(entry.id).c_str(), KeepNameCharacters(entry.name).c_str());
  return friendNames;
}

void AchievementsMgr::OpenOverlay(const char* idText) {
  if (!EnsureConnected()) return;
  uint64_t id = 0;
  if (idText && ParseDecimalId(idText, id)) {
    backend->OpenOverlay(&id);
    return;
  }
  if (idText) Log(kLogNet, kLogWarning, "AchievementsMgr: '%s' is no player id\n", idText);
  backend->OpenOverlay(nullptr);
}

bool AchievementsMgr::IsUnlocked(const char* apiName) const { return apiName && unlocked->FindChild(apiName); }

void AchievementsMgr::UnlockAchievement(const char* apiName) {
  if (!apiName || !*apiName || IsUnlocked(apiName) || !EnsureConnected()) return;
  backend->StoreAchievement(apiName);
}

void AchievementsMgr::RunCallbacks() {
  if (backend && backend->Connected()) backend->RunCallbacks(*this);
}

bool AchievementsMgr::IsThisGame(uint64_t gameId) const {
  return backend && gameId == static_cast<uint64_t>(backend->AppId());
}

void AchievementsMgr::RecordUnlocked(const char* apiName) {
  // Names are keys of one level: a '/' in a service's name must not make a path.
  if (!unlocked->FindChild(apiName)) unlocked->AddChild(new CKeyValues(apiName))->SetInt(1);
}

void AchievementsMgr::OnStatsReceived(const StatsReceivedAnswer& answer) {
  if (!IsThisGame(answer.gameId)) return;
  if (answer.result != kResultOk) {
    Log(kLogNet, kLogWarning, "AchievementsMgr: RequestStats - failed, %d\n", answer.result);
    return;
  }
  Log(kLogNet, kLogInfo, "AchievementsMgr: Received stats and achievements\n");
  for (const AchievementRecord& record : answer.achievements) {
    if (record.apiName.empty()) continue;
    if (record.achieved) RecordUnlocked(record.apiName.c_str());
    Log(kLogNet, kLogVerbose, "... achievement '%s' unlocked: %d (%s) (%s - %s)(h:%s)\n", record.apiName.c_str(),
        record.achieved ? 1 : 0, LocalTimeText(record.unlockTime).c_str(), record.displayName.c_str(),
        record.description.c_str(), record.hidden ? "1" : "0");
  }
}

void AchievementsMgr::OnStatsStored(const StatsStoredAnswer& answer) {
  if (!IsThisGame(answer.gameId)) return;
  if (answer.result == kResultOk)
    Log(kLogNet, kLogInfo, "AchievementsMgr: Stored stats\n");
  else
    Log(kLogNet, kLogWarning, "AchievementsMgr: RequestStats - failed, %d\n", answer.result);
}

void AchievementsMgr::OnAchievementStored(const AchievementStoredAnswer& answer) {
  if (!IsThisGame(answer.gameId) || answer.apiName.empty()) return;
  const char* name = answer.apiName.c_str();
  const bool isNew = unlocked->FindChild(name) == nullptr;
  Log(kLogNet, kLogInfo, "AchievementsMgr: Achievement '%s' stored\n", name);
  RecordUnlocked(name);
  if (isNew && unlockNotice) unlockNotice(name);
}
