#include "online/ServerClient.h"

#include <cstring>
#include <ctime>

#include "core/Digest.h"
#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/TextFunctions.h"
#include "engine/filesystem/FileSystem.h"
#include "online/ReplayArchive.h"
#include "online/ServerReplies.h"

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
                  {FolderDocuments, "deaths.dat"},   {FolderCache, "replays.cache"}, {FolderCache, "fb.cache"}};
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

// The HTTP service, the saves, then the registration, profile and upload steps.
void ServerClient::Update(double now) {
  http.Update();
  SaveIfDue(userStore, userSchedule, now);
  SaveIfDue(cacheStore, cacheSchedule, now);
  RegistrationStep();
  ProfileStep();
  UploadStep();
}

void ServerClient::SaveIfDue(KeyValueStore& store, SaveSchedule& schedule, double now) {
  if (savesHeld || !store.Modified() || !schedule.Due(now)) return;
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
  for (RequestSlot* slot : {&registration, &profile, &upload, &globalBoards, &friendsBoards}) slot->Succeeded();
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

int64_t ServerClient::Now() const { return clock ? clock() : static_cast<int64_t>(time(nullptr)); }

const char* ServerClient::UserId() const {
  const char* uid = userStore.Tree()->GetString("config/uid");
  return ServerReplies::IsValidUserId(uid) ? uid : nullptr;
}

void ServerClient::SetSettings(const OnlineSettings& newSettings) { settings = newSettings; }

const char* ServerClient::GetName() const { return userStore.Tree()->GetString("me/name", "Anonymous"); }

void ServerClient::SetName(const char* name) {
  if (!name) return;
  userStore.Tree()->SetStringAt("me/name", name);
  userStore.Tree()->SetIntAt("me/sync", 1);
  userStore.MarkModified();
}

void ServerClient::SetSteamId(const char* sid, const char* platformName) {
  if (!ServerReplies::IsDecimalId(sid)) return;
  CKeyValues* tree = userStore.Tree();
  const char* stored = tree->GetString("me/sid");
  if (!stored || strcmp(stored, sid) != 0) {
    tree->SetStringAt("me/sid", sid);
    tree->SetIntAt("me/sync", 1);
    userStore.MarkModified();
  }
  const char* name = tree->GetString("me/name");
  if (platformName && (!name || strcmp(name, "Anonymous") == 0)) SetName(KeepNameCharacters(platformName).c_str());
}

// 1. Path, "?" and query (each within its bound). 2. "&sig=" and the
// HMAC-SHA1 of that text under the secret. 3. The game server's address, "/"
// and the signed text.
std::unique_ptr<HttpRequest> ServerClient::BuildSignedRequest(int method, const char* path, const std::string& query) {
  std::string text = path;
  if (!query.empty()) {
    if (query.size() > kMaxQueryLength) {
      Log(kLogNet, kLogError, "ServerClient: the query for '%s' is too long; not sent\n", path);
      return nullptr;
    }
    text += "?" + query;
  }
  const char* secret = GetConfigString("secret");
  if (!secret || !*secret) {
    Log(kLogNet, kLogWarning, "ServerClient: no secret to sign '%s' with; not sent\n", path);
    return nullptr;
  }
  if (text.size() >= kMaxSignableLength || text.size() > kMaxSignedTextLength) {
    Log(kLogNet, kLogError, "ServerClient: the request '%s' is too long to sign; not sent\n", path);
    return nullptr;
  }
  const Sha1Digest signature = HmacSha1(secret, strlen(secret), text.data(), text.size());
  text += "&sig=" + DigestToHex(signature);
  return HttpService::CreateRequest(method, "%s/%s", settings.gameServer.c_str(), text.c_str());
}

// Registration: GET "<server>/uid" until a user id and a secret are stored.
// The answer carries the secret, so over plain http it is asked only of a
// server on this machine.
void ServerClient::RegistrationStep() {
  if (UserId() && GetConfigString("secret")) return;
  if (!registration.CanStart(Now())) return;
  if (OnlineSettings::IsPlainHttp(settings.gameServer) && !OnlineSettings::IsLoopback(settings.gameServer)) {
    if (!warnedPlainRegistration)
      Log(kLogNet, kLogWarning, "ServerClient: not registering over plain http with '%s': only https or this machine\n",
          settings.gameServer.c_str());
    warnedPlainRegistration = true;
    return;
  }
  std::unique_ptr<HttpRequest> request =
      HttpService::CreateRequest(HttpRequest::kGet, "%s/uid", settings.gameServer.c_str());
  if (!request) return registration.Failed(Now());
  registration.pending = true;
  http.Enqueue(std::move(request), 0, this, &ServerClient::OnRegistered);
}

void ServerClient::OnRegistered(void* user, const HttpResponse* response, intptr_t) {
  auto* self = static_cast<ServerClient*>(user);
  self->registration.pending = false;
  std::string uid;
  std::string secret;
  if (!response || response->status != 200 || !ServerReplies::ParseRegistration(response->body, uid, secret)) {
    if (response && response->status == 200)
      Log(kLogNet, kLogWarning, "ServerClient: the registration answer is not usable\n");
    self->registration.Failed(self->Now());
    return;
  }
  self->SetConfigString("uid", uid.c_str());
  self->SetConfigString("secret", secret.c_str());
  if (!self->GetConfigString("secret")) {
    // Not kept (it could not be protected): asked again later, not every frame.
    self->registration.Failed(self->Now());
    return;
  }
  self->registration.Succeeded();
  Log(kLogNet, kLogInfo, "ServerClient: registered as '%s'\n", uid.c_str());
}

std::string ServerClient::ProfileQuery() {
  const CKeyValues* tree = userStore.Tree();
  std::string query;
  AppendQueryParam(query, "uid", UserId());
  AppendQueryParam(query, "name", tree->GetString("me/name"));
  AppendQueryParam(query, "fbid", tree->GetString("me/fbid"));
  AppendQueryParam(query, "sid", tree->GetString("me/sid"));
  return query;
}

void ServerClient::ProfileStep() {
  if (!UserId() || userStore.Tree()->GetInt("me/sync", 0) == 0 || !profile.CanStart(Now())) return;
  const std::string query = ProfileQuery();
  std::unique_ptr<HttpRequest> request = BuildSignedRequest(HttpRequest::kGet, "users/update", query);
  if (!request) return profile.Failed(Now());
  profileSent = query;
  profile.pending = true;
  http.Enqueue(std::move(request), 0, this, &ServerClient::OnProfileSent);
}

void ServerClient::OnProfileSent(void* user, const HttpResponse* response, intptr_t) {
  auto* self = static_cast<ServerClient*>(user);
  self->profile.pending = false;
  if (!response || response->status != 200) return self->profile.Failed(self->Now());
  self->profile.Succeeded();
  // A profile changed while this one was on its way is sent again.
  if (self->ProfileQuery() == self->profileSent && self->userStore.Tree()->RemovePath("me/sync"))
    self->userStore.MarkModified();
}

bool ServerClient::BlobIsPlayable(int level, const std::vector<uint8_t>& blob) const {
  if (blob.empty() || blob.size() > kMaxReplayBytes) return false;
  return !replayCheck || replayCheck(level, blob);
}

// Upload: the first level (in store order) marked "sync" sends its best run.
// A run that is missing or does not decode, or that the server refuses, is
// given up so the other levels go on; transport failures and server errors
// are tried again later.
void ServerClient::UploadStep() {
  const char* uid = UserId();
  CKeyValues* levels = userStore.Tree()->FindPath("level");
  if (!uid || !levels || levels->Type() != KeyValueType::Object || !upload.CanStart(Now())) return;
  CKeyValues* marked = nullptr;
  for (CKeyValues* child = levels->FirstChild(); child && !marked; child = child->Next())
    if (child->GetInt("sync", 0) >= 1) marked = child;
  if (!marked) return;
  const int level = atoi(marked->Key() ? marked->Key() : "0");
  std::vector<uint8_t> blob;
  if (level <= 0 || !ReplayArchive::ReadBest(fileSystem, level, blob) || !BlobIsPlayable(level, blob)) {
    Log(kLogNet, kLogWarning, "ServerClient: level %d has no valid best run to upload; not sent\n", level);
    marked->RemovePath("sync");
    userStore.MarkModified();
    return;
  }
  char query[128];
  snprintf(query, sizeof(query), "uid=%s&level=%d", UrlEncode(uid).c_str(), level);
  std::unique_ptr<HttpRequest> request = BuildSignedRequest(HttpRequest::kPost, "replay", query);
  if (!request) return upload.Failed(Now());
  request->headers.emplace_back("Content-Type", "application/octet-stream");
  request->body = std::move(blob);
  AddStat("upload", static_cast<int>(request->body.size()));
  uploadUpdates = marked->GetInt("updated", 0);
  upload.pending = true;
  http.Enqueue(std::move(request), level, this, &ServerClient::OnUploaded);
}

void ServerClient::OnUploaded(void* user, const HttpResponse* response, intptr_t level) {
  auto* self = static_cast<ServerClient*>(user);
  self->upload.pending = false;
  const int status = response ? response->status : 0;
  const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
  if (status != 200 && !refused) return self->upload.Failed(self->Now());
  self->upload.Succeeded();
  if (refused)
    Log(kLogNet, kLogWarning, "ServerClient: the server refused the run of level %d (%d)\n", int(level), status);
  CKeyValues* entry = self->userStore.Tree()->FindPath(FormatPath("level/%d", int(level)));
  // A newer best saved while this one was on its way is still to be sent.
  if (entry && entry->GetInt("updated", 0) == self->uploadUpdates && entry->RemovePath("sync"))
    self->userStore.MarkModified();
}

CKeyValues* ServerClient::GetGlobalLeaderboard(int level, bool force) { return Leaderboard(level, false, force); }

CKeyValues* ServerClient::GetFriendsLeaderboard(int level, bool force) { return Leaderboard(level, true, force); }

CKeyValues* ServerClient::Leaderboard(int level, bool friends, bool force) {
  CKeyValues* board = cacheStore.Tree()->FindPath(FormatPath(friends ? "friends/%d" : "global/%d", level));
  const RequestSlot& slot = friends ? friendsBoards : globalBoards;
  if (!boardPending && slot.CanStart(Now())) {
    const CKeyValues* stamp = board ? board->FindChild("timestamp") : nullptr;
    const bool stale = !stamp || stamp->Type() != KeyValueType::Int || Now() - stamp->IntValue() > kBoardMaxAgeSeconds;
    if (force || stale) StartBoardFetch(level, friends);
  }
  return board;
}

void ServerClient::StartBoardFetch(int level, bool friends) {
  std::unique_ptr<HttpRequest> request;
  if (!friends) {
    request =
        HttpService::CreateRequest(HttpRequest::kGet, "%s/global/%d/%d.json", settings.gameServer.c_str(), 1, level);
  } else {
    std::vector<std::string> ids = friendIds;
    if (const char* own = userStore.Tree()->GetString("me/sid")) ids.emplace_back(own);
    std::string list;
    for (const std::string& id : ids) {
      if (!ServerReplies::IsDecimalId(id.c_str())) continue;
      list += (list.empty() ? "\"" : ",\"") + id + "\"";
    }
    if (list.empty()) return;  // no platform friends: there is no friends board
    request =
        HttpService::CreateRequest(HttpRequest::kPost, "%s/friends/%d/%d.json", settings.gameServer.c_str(), 1, level);
    if (request) {
      const std::string body = "{ \"sids\": [" + list + "] }";
      request->body.assign(body.begin(), body.end());
    }
  }
  if (!request) return (friends ? friendsBoards : globalBoards).Failed(Now());
  boardPending = true;
  http.Enqueue(std::move(request), friends ? level + kFriendsBoardFlag : level, this, &ServerClient::OnBoard);
}

void ServerClient::OnBoard(void* user, const HttpResponse* response, intptr_t extra) {
  auto* self = static_cast<ServerClient*>(user);
  self->boardPending = false;
  const bool friends = extra >= kFriendsBoardFlag;
  const int level = static_cast<int>(friends ? extra - kFriendsBoardFlag : extra);
  RequestSlot& slot = friends ? self->friendsBoards : self->globalBoards;
  CKeyValues* scores = response && response->status == 200 ? ServerReplies::ParseBoard(response->body) : nullptr;
  if (!scores) {
    if (response && response->status == 200)
      Log(kLogNet, kLogWarning, "ServerClient: a board answer is no JSON list\n");
    return slot.Failed(self->Now());
  }
  CKeyValues* board = self->cacheStore.Tree()->GetOrCreatePath(FormatPath(friends ? "friends/%d" : "global/%d", level));
  board->SetObject();
  board->ClearChildren();
  board->SetIntAt("timestamp", static_cast<int32_t>(self->Now()));
  board->AddChild(scores);
  self->cacheStore.MarkModified();
  slot.Succeeded();
  ++self->boardsFetched;
}

bool ServerClient::SyncPending() const {
  if (!http.Idle()) return true;
  const CKeyValues* tree = userStore.Tree();
  if (!UserId() || !tree->GetString("config/secret")) return !warnedPlainRegistration && registration.Failures() == 0;
  if (tree->GetInt("me/sync", 0) != 0 && profile.Failures() == 0) return true;
  const CKeyValues* levels = tree->FindPath("level");
  for (const CKeyValues* level = levels ? levels->FirstChild() : nullptr; level; level = level->Next())
    if (level->GetInt("sync", 0) >= 1) return upload.Failures() == 0;
  return false;
}

int ServerClient::FriendsRank(int level, int timeMs) const {
  const CKeyValues* board = cacheStore.Tree()->FindPath(FormatPath("friends/%d", level));
  if (!board) return -1;
  const CKeyValues* scores = board->FindChild("scores");
  if (!scores || scores->Type() != KeyValueType::Array) return 1;
  int rank = 1;
  for (const CKeyValues* entry = scores->FirstChild(); entry && entry->GetInt("time", 0) < timeMs;
       entry = entry->Next())
    ++rank;
  return rank;
}

// 1. The entry's name in "replays.cache". 2. A cached run plays at once.
// 3. Otherwise it is downloaded from the replay data server, checked, cached
// and played.
void ServerClient::WatchReplay(const CKeyValues* entry) {
  if (!entry) return;
  const char* uid = entry->GetString("uid");
  const int level = entry->GetInt("level", 0);
  if (!ServerReplies::IsValidUserId(uid) || level <= 0 || watchPending) return;
  const std::string key = ReplayArchive::DownloadedEntry(uid, level, entry->GetInt("ts", 0));
  const char* name = entry->GetString("name", "");
  std::vector<uint8_t> blob;
  if (ReplayArchive::ReadDownloaded(fileSystem, key, blob) && BlobIsPlayable(level, blob)) {
    PlayReplay(level, blob, name);
    return;
  }
  std::unique_ptr<HttpRequest> request = HttpService::CreateRequest(
      HttpRequest::kGet, "%s/%s/%04d", settings.dataServer.c_str(), UrlEncode(uid).c_str(), level);
  if (!request) return;
  request->maxResponseBytes = kMaxReplayBytes;
  watch = WatchRequest{key, name, level};
  watchPending = true;
  http.Enqueue(std::move(request), level, this, &ServerClient::OnReplayDownloaded);
}

void ServerClient::OnReplayDownloaded(void* user, const HttpResponse* response, intptr_t) {
  auto* self = static_cast<ServerClient*>(user);
  self->watchPending = false;
  const WatchRequest& watch = self->watch;
  if (!response || response->status != 200) return;
  if (!self->BlobIsPlayable(watch.level, response->body)) {
    Log(kLogNet, kLogWarning, "ServerClient: the downloaded run of level %d is no valid recording; dropped\n",
        watch.level);
    return;
  }
  if (!ReplayArchive::WriteDownloaded(self->fileSystem, watch.entry, response->body))
    Log(kLogNet, kLogWarning, "ServerClient: a downloaded run could not be cached\n");
  self->AddStat("download", static_cast<int>(response->body.size()));
  self->PlayReplay(watch.level, response->body, watch.name.c_str());
}

void ServerClient::PlayReplay(int level, const std::vector<uint8_t>& blob, const char* name) {
  if (replayPlayer && replayPlayer(level, blob, name)) AddStat("replay", 1);
}
