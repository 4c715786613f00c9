#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "online/HttpService.h"
#include "online/KeyValueStore.h"
#include "online/OnlineSettings.h"
#include "online/RequestSlot.h"
#include "online/SaveSchedule.h"
#include "online/SecretProtector.h"

class CKeyValues;
class FileSystem;

// The game's link to its server, and the owner of the player's two stores:
// the user store (options, profile, counters, per-level results) and the
// cache store (leaderboards). Everything that changes a store goes through
// here; Update saves each store in every frame in which it changed.
//
// Online, it registers the player anonymously (a user id and a secret the
// server issues), keeps the profile in sync, uploads each level's best run,
// fetches and caches the boards and downloads other players' runs. Requests
// that change data on the server are signed (HMAC-SHA1 under the secret).
// Each kind of request has its own slot with retry pacing; no failure is ever
// shown to the player.
class ServerClient {
 public:
  // Whether a replay blob decodes as a run of the level (the codec is the game's).
  using ReplayCheck = std::function<bool(int level, const std::vector<uint8_t>& blob)>;
  // Starts watching a run; false when the game refuses it.
  using ReplayPlayer = std::function<bool(int level, const std::vector<uint8_t>& blob, const char* name)>;
  using Clock = std::function<int64_t()>;  // seconds since the epoch

  static constexpr int kBoardMaxAgeSeconds = 1800;
  static constexpr intptr_t kFriendsBoardFlag = 1024;
  static constexpr size_t kMaxQueryLength = 511;
  static constexpr size_t kMaxSignedTextLength = 1023;
  static constexpr size_t kMaxSignableLength = 467;  // longer texts cannot be signed
  static constexpr size_t kMaxReplayBytes = 1u << 20;

  static constexpr const char* kUserStoreName = "voidglide.dat";
  static constexpr const char* kCacheStoreName = "voidglide.cache";
  // Configuration keys held only in protected form (see SecretProtector).
  static constexpr const char* kProtectedConfigKeys[] = {"secret"};

  // Loads both stores and counts this start ("stats/first_ts" when absent,
  // "stats/last_ts", "stats/count" += 1). keyPath is the secret key's file.
  ServerClient(FileSystem& fileSystem, const std::string& keyPath);
  // Makes a last attempt to save what changed.
  ~ServerClient();
  ServerClient(const ServerClient&) = delete;
  ServerClient& operator=(const ServerClient&) = delete;

  // The per-frame step; now is a steady clock in seconds.
  void Update(double now);
  // While held, Update saves nothing: the changes wait (the program holds them
  // until its first frame is on the screen, as a save ends with the disk's
  // flush). The last attempt of the destructor and ResetProgress save anyway.
  void HoldSaves(bool hold) { savesHeld = hold; }
  // Empties both stores, saves them and removes the replay archives of the
  // documents folder ("deaths.dat", "replays.dat").
  void ResetProgress();

  // "config/<key>": the Int, or defaultValue when absent or of another type.
  int GetConfigInt(const char* key, int defaultValue) const;
  // The String, or none when absent or of another type. A protected key gives
  // its clear value, none when it cannot be revealed on this machine.
  const char* GetConfigString(const char* key);
  void SetConfigInt(const char* key, int value);
  // A protected key is stored protected; when that is impossible it is not stored at all.
  void SetConfigString(const char* key, const char* value);
  // "stats/<key>" += amount.
  void AddStat(const char* key, int amount);
  // Stores a new best run of level: the blob as the level's entry of
  // "replays.dat", then under "level/<level>": "best_time" = timeMs,
  // "best_distance" = distance, "updated" += 1, "sync" = 1 (upload pending), and
  // drops the cached leaderboard timestamps of the level and of its world so
  // they are fetched again. When the blob cannot be written nothing changes
  // (the old best and its blob stay together) and false is returned.
  bool SaveBest(int level, int timeMs, int distance, const std::vector<uint8_t>& blob);

  // The game server's and the replay data server's addresses.
  void SetSettings(const OnlineSettings& newSettings);
  const OnlineSettings& Settings() const { return settings; }
  void SetClock(Clock newClock) { clock = std::move(newClock); }
  void SetReplayCheck(ReplayCheck check) { replayCheck = std::move(check); }
  void SetReplayPlayer(ReplayPlayer player) { replayPlayer = std::move(player); }
  // The platform friends' ids, sent with the player's own "me/sid" for the friends boards.
  void SetFriendIds(std::vector<std::string> ids) { friendIds = std::move(ids); }

  // "me/name", or "Anonymous".
  const char* GetName() const;
  // "me/name" = name, and the profile is sent again.
  void SetName(const char* name);
  // The platform id and name: a new id is stored and sent; without a chosen
  // name, the platform name (allowed characters only) becomes the name.
  void SetSteamId(const char* sid, const char* platformName);

  // The cached board ("global/<level>" / "friends/<level>" of the cache
  // store), or none; a fetch starts when the board is missing, older than
  // kBoardMaxAgeSeconds or forced, and its pacing allows.
  CKeyValues* GetGlobalLeaderboard(int level, bool force);
  CKeyValues* GetFriendsLeaderboard(int level, bool force);
  // The 1-based place a run of timeMs would take on the cached friends board:
  // -1 when not cached, 1 when its scores are no list.
  int FriendsRank(int level, int timeMs) const;
  // Plays the run of a board entry, from "replays.cache" or downloaded first.
  void WatchReplay(const CKeyValues* entry);

  // The request of "path?query" under the game server, signed with the
  // secret; none (logged) without a secret, or when the text is too long to sign.
  std::unique_ptr<HttpRequest> BuildSignedRequest(int method, const char* path, const std::string& query);
  // No request queued or in flight.
  bool NetworkIdle() const { return http.Idle(); }
  // A request is on its way, or registration, profile or an upload is still
  // to be tried for the first time since its last success.
  bool SyncPending() const;
  bool WatchPending() const { return watchPending; }
  // A leaderboard is being fetched.
  bool BoardPending() const { return boardPending; }
  // The player's id on the server ("config/uid"), or none before registration.
  const char* UserId() const;
  bool BoardFetchedThisRun() const { return boardsFetched > 0; }
  const RequestSlot& RegistrationSlot() const { return registration; }
  const RequestSlot& UploadSlot() const { return upload; }

  KeyValueStore& UserStore() { return userStore; }
  KeyValueStore& CacheStore() { return cacheStore; }
  static bool IsProtectedConfigKey(const char* key);

 private:
  void CountThisStart();
  // A clear value of a protected key found in an old store is protected now.
  void ProtectOrDropClearValues(CKeyValues* tree);
  void ProtectClearValues();
  void SaveIfDue(KeyValueStore& store, SaveSchedule& schedule, double now);
  int64_t Now() const;

  void RegistrationStep();
  void ProfileStep();
  void UploadStep();
  std::string ProfileQuery();
  CKeyValues* Leaderboard(int level, bool friends, bool force);
  void StartBoardFetch(int level, bool friends);
  void PlayReplay(int level, const std::vector<uint8_t>& blob, const char* name);
  bool BlobIsPlayable(int level, const std::vector<uint8_t>& blob) const;

  static void OnRegistered(void* user, const HttpResponse* response, intptr_t extra);
  static void OnProfileSent(void* user, const HttpResponse* response, intptr_t extra);
  static void OnUploaded(void* user, const HttpResponse* response, intptr_t extra);
  static void OnBoard(void* user, const HttpResponse* response, intptr_t extra);
  static void OnReplayDownloaded(void* user, const HttpResponse* response, intptr_t extra);

  // Requests in flight name this object in their callbacks; the service drops
  // them, uncalled, when it goes with this object.
  HttpService http;

  FileSystem& fileSystem;
  KeyValueStore userStore;
  KeyValueStore cacheStore;
  SaveSchedule userSchedule;
  SaveSchedule cacheSchedule;
  bool savesHeld = false;
  SecretProtector protector;
  std::map<std::string, std::string> revealed;  // clear values of protected keys, by key

  OnlineSettings settings;
  Clock clock;
  ReplayCheck replayCheck;
  ReplayPlayer replayPlayer;
  std::vector<std::string> friendIds;
  RequestSlot registration;
  RequestSlot profile;
  RequestSlot upload;
  RequestSlot globalBoards;  // its pending flag is shared by both kinds of board
  RequestSlot friendsBoards;
  bool boardPending = false;
  int boardsFetched = 0;
  bool warnedPlainRegistration = false;
  std::string profileSent;  // the profile query in flight
  int uploadUpdates = 0;    // "updated" of the level in flight
  struct WatchRequest {
    std::string entry;  // name in "replays.cache"
    std::string name;
    int level = 0;
  } watch;
  bool watchPending = false;
};

// The one game-server client while the game exists; none otherwise.
extern ServerClient* g_serverClient;
