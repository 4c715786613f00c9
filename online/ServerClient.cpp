#include "online/ServerClient.h"

#include <cstring>
#include <ctime>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"
#include "online/ReplayArchive.h"

ServerClient* g_serverClient = nullptr;

ServerClient::ServerClient(FileSystem& fileSystem, const std::string& keyPath)
    : fileSystem(fileSystem),
      userStore(fileSystem, FolderDocuments, kUserStoreName),
      cacheStore(fileSystem, FolderCache, kCacheStoreName),
      protector(keyPath) {
  // A write killed part-way leaves its temporary file beside the archive.
  const struct {
    FolderId folder;
    const char* name;
  } archives[] = {{FolderDocuments, kUserStoreName}, {FolderCache, kCacheStoreName}, {FolderDocuments, "replays.dat"},
                  {FolderDocuments, "deaths.dat"},   {FolderCache, "replays.cache"},  {FolderCache, "fb.cache"}};
  for (const auto& archive : archives) fileSystem.RemoveStaleTemporaries(archive.folder, archive.name);
  protector.RepairKeyPermissions();
  userStore.SetCopyFilter([this](CKeyValues* tree) { ProtectOrDropClearValues(tree); });
  userStore.Load();
  cacheStore.Load();
  ProtectClearValues();
  CountThisStart();
}

ServerClient::~ServerClient() {
  for (KeyValueStore* store : {&userStore, &cacheStore}) {
    if (store->Modified() && !store->Save())
      Log(kLogNet, kLogError, "ServerClient: the last changes of '%s' could not be saved\n", store->Name().c_str());
  }
}

void ServerClient::CountThisStart() {
  CKeyValues* tree = userStore.Tree();
  const int32_t now = static_cast<int32_t>(time(nullptr));
  if (!tree->FindPath("stats/first_ts")) tree->SetIntAt("stats/first_ts", now);
  tree->SetIntAt("stats/last_ts", now);
  tree->AddIntAt("stats/count", 1);
  userStore.MarkModified();
}

bool ServerClient::IsProtectedConfigKey(const char* key) {
  if (!key) return false;
  for (const char* protectedKey : kProtectedConfigKeys)
    if (strcmp(key, protectedKey) == 0) return true;
  return false;
}

void ServerClient::ProtectClearValues() {
  for (const char* key : kProtectedConfigKeys) {
    const char* value = userStore.Tree()->GetString(FormatPath("config/%s", key));
    if (!value || SecretProtector::IsProtected(value)) continue;
    const std::string clear = value;
    std::string sealed;
    if (!protector.Protect(key, clear, sealed)) {
      // Left as found: it was in clear on disk already, and dropping it would lose the registration.
      Log(kLogNet, kLogError, "ServerClient: config/%s is stored in clear and cannot be protected\n", key);
      continue;
    }
    userStore.Tree()->SetStringAt(FormatPath("config/%s", key), sealed.c_str());
    userStore.MarkModified();
    revealed[key] = clear;
    Log(kLogNet, kLogInfo, "ServerClient: config/%s is now stored protected\n", key);
  }
}

// For a copy kept aside: clear credentials are protected, or dropped when
// they cannot be (the active store keeps them, so nothing is lost).
void ServerClient::ProtectOrDropClearValues(CKeyValues* tree) {
  for (const char* key : kProtectedConfigKeys) {
    const KeyValuePath path = FormatPath("config/%s", key);
    const char* value = tree->GetString(path);
    if (!value || SecretProtector::IsProtected(value)) continue;
    std::string sealed;
    if (protector.Protect(key, value, sealed))
      tree->SetStringAt(path, sealed.c_str());
    else
      tree->RemovePath(path);
  }
}

void ServerClient::Update(double now) {
  SaveIfDue(userStore, userSchedule, now);
  SaveIfDue(cacheStore, cacheSchedule, now);
}

void ServerClient::SaveIfDue(KeyValueStore& store, SaveSchedule& schedule, double now) {
  if (!store.Modified() || !schedule.Due(now)) return;
  if (store.Save()) {
    schedule.Succeeded();
    return;
  }
  schedule.Failed(now);
  Log(kLogNet, kLogWarning, "ServerClient: saving '%s' again in %g s\n", store.Name().c_str(), schedule.PauseSeconds());
}

void ServerClient::ResetProgress() {
  Log(kLogNet, kLogInfo, "ServerClient: erasing the saved player data\n");
  revealed.clear();
  for (KeyValueStore* store : {&userStore, &cacheStore}) {
    store->Clear();
    store->Save();  // a failure stays modified and is retried by Update
  }
  fileSystem.RemoveDocument(ReplayArchive::kDeaths);
  fileSystem.RemoveDocument(ReplayArchive::kBestRuns);
}

int ServerClient::GetConfigInt(const char* key, int defaultValue) const {
  if (!key) return defaultValue;
  return userStore.Tree()->GetInt(FormatPath("config/%s", key), defaultValue);
}

const char* ServerClient::GetConfigString(const char* key) {
  if (!key) return nullptr;
  const char* value = userStore.Tree()->GetString(FormatPath("config/%s", key));
  if (!value || !IsProtectedConfigKey(key)) return value;
  if (!SecretProtector::IsProtected(value)) return value;  // could not be protected yet
  auto found = revealed.find(key);
  if (found != revealed.end()) return found->second.c_str();
  std::string clear;
  if (!protector.Reveal(key, value, clear)) {
    Log(kLogNet, kLogWarning, "ServerClient: config/%s cannot be read with this user's key\n", key);
    return nullptr;
  }
  return revealed.emplace(key, std::move(clear)).first->second.c_str();
}

void ServerClient::SetConfigInt(const char* key, int value) {
  if (!key) return;
  userStore.Tree()->SetIntAt(FormatPath("config/%s", key), value);
  userStore.MarkModified();
}

void ServerClient::SetConfigString(const char* key, const char* value) {
  if (!key) return;
  const KeyValuePath path = FormatPath("config/%s", key);
  if (!IsProtectedConfigKey(key)) {
    userStore.Tree()->SetStringAt(path, value);
    userStore.MarkModified();
    return;
  }
  revealed.erase(key);
  std::string sealed;
  const std::string clear = value ? value : "";
  if (!protector.Protect(key, clear, sealed)) {
    // The value it replaces is no longer the right one either.
    if (userStore.Tree()->RemovePath(path)) userStore.MarkModified();
    Log(kLogNet, kLogError, "ServerClient: config/%s not stored: it cannot be protected\n", key);
    return;
  }
  userStore.Tree()->SetStringAt(path, sealed.c_str());
  userStore.MarkModified();
  revealed[key] = clear;
}

void ServerClient::AddStat(const char* key, int amount) {
  if (!key) return;
  userStore.Tree()->AddIntAt(FormatPath("stats/%s", key), amount);
  userStore.MarkModified();
}

bool ServerClient::SaveBest(int level, int timeMs, int distance, const std::vector<uint8_t>& blob) {
  // The blob first: the upload sends whatever the archive holds for a level
  // marked "sync", so the new time must never be recorded beside an old run.
  if (!ReplayArchive::WriteBest(fileSystem, level, blob)) {
    Log(kLogNet, kLogError, "ServerClient: the best run of level %d could not be stored; the previous best stays\n",
        level);
    return false;
  }
  CKeyValues* tree = userStore.Tree();
  tree->SetIntAt(FormatPath("level/%d/best_time", level), timeMs);
  tree->SetIntAt(FormatPath("level/%d/best_distance", level), distance);
  tree->AddIntAt(FormatPath("level/%d/updated", level), 1);
  tree->SetIntAt(FormatPath("level/%d/sync", level), 1);
  userStore.MarkModified();
  for (int board : {level, level / 100 * 100}) {
    bool dropped = cacheStore.Tree()->RemovePath(FormatPath("global/%d/timestamp", board));
    dropped = cacheStore.Tree()->RemovePath(FormatPath("friends/%d/timestamp", board)) || dropped;
    if (dropped) cacheStore.MarkModified();
  }
  return true;
}
