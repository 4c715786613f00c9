#pragma once

class KeyValueStore;

// The per-level statistics of the player's store, integers under
// "level/<level>/<key>": "tries", "succeeded", "failed", "restarts",
// "total_time" (ms), "total_distance" (world units), "best_time" (ms),
// "best_distance", "updated", "sync". Every change marks the store so that it
// is saved.
class LevelStats {
 public:
  explicit LevelStats(KeyValueStore& store) : store(store) {}

  // The value, 0 when absent.
  int Get(int level, const char* key) const;
  void Add(int level, const char* key, int amount);
  void Set(int level, const char* key, int value);

 private:
  KeyValueStore& store;
};
