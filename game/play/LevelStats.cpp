/*
 * Reads and writes per-level integers in the store's tree by formatted path; both writers mark the
 * store modified after the change, while Get leaves it unmarked.
 */
#include "game/play/LevelStats.h"

#include "core/KeyValues.h"
#include "online/KeyValueStore.h"

int LevelStats::Get(int level, const char* key) const {
  return store.Tree()->GetInt(FormatPath("level/%d/%s", level, key), 0);
}

void LevelStats::Add(int level, const char* key, int amount) {
  store.Tree()->AddIntAt(FormatPath("level/%d/%s", level, key), amount);
  store.MarkModified();
}

void LevelStats::Set(int level, const char* key, int value) {
  store.Tree()->SetIntAt(FormatPath("level/%d/%s", level, key), value);
  store.MarkModified();
}
