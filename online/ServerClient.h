#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "online/KeyValueStore.h"
#include "online/SaveSchedule.h"
#include "online/SecretProtector.h"

class CKeyValues;
class FileSystem;

// The game's link to its server, and the owner of the player's two stores:
// the user store (options, profile, counters, per-level results) and the
// cache store (leaderboards). Everything that changes a store goes through
// here; Update saves each store in every frame in which it changed.
class ServerClient {
 public:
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

  KeyValueStore& UserStore() { return userStore; }
  KeyValueStore& CacheStore() { return cacheStore; }
  static bool IsProtectedConfigKey(const char* key);

 private:
  void CountThisStart();
  // A clear value of a protected key found in an old store is protected now.
  void ProtectOrDropClearValues(CKeyValues* tree);
  void ProtectClearValues();
  void SaveIfDue(KeyValueStore& store, SaveSchedule& schedule, double now);

  FileSystem& fileSystem;
  KeyValueStore userStore;
  KeyValueStore cacheStore;
  SaveSchedule userSchedule;
  SaveSchedule cacheSchedule;
  SecretProtector protector;
  std::map<std::string, std::string> revealed;  // clear values of protected keys, by key
};

// The one game-server client while the game exists; none otherwise.
extern ServerClient* g_serverClient;
