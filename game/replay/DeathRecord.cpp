/*
 * Adds the end point of a run to its level's archive entry. AppendDeath reads the whole entry,
 * cuts it to whole records, drops the oldest ones beyond the limit, adds the new one and writes
 * everything back.
 */
#include "game/replay/DeathRecord.h"

#include "core/LogSystem.h"
#include "online/ReplayArchive.h"

namespace {

void PutInt32(std::vector<uint8_t>& bytes, int32_t value) {
  // Lowest byte first: -2 gives FE FF FF FF.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
}

}  // namespace

void DeathRecord::AppendTo(std::vector<uint8_t>& bytes) const {
  PutInt32(bytes, timeMs);
  PutInt32(bytes, position.x);
  PutInt32(bytes, position.y);
}

bool AppendDeath(FileSystem& fileSystem, int level, const RunRecording& recording) {
  if (recording.Empty()) return false;
  std::vector<uint8_t> records;
  ReplayArchive::ReadDeaths(fileSystem, level, records);  // a missing entry starts empty
  // Done before the trim below, which counts back from the end and would otherwise start inside a
  // record. 30 bytes become 24.
  if (records.size() % DeathRecord::kSize != 0) {
    Log(kLogGame, kLogWarning, "Deaths of level %d: %zu stray bytes after the last whole record dropped\n", level,
        records.size() % DeathRecord::kSize);
    records.resize(records.size() - records.size() % DeathRecord::kSize);
  }
  // Leaves room for the new record: at most 4095 old ones, 49140 bytes, stay.
  const size_t kept = (DeathRecord::kMaxPerLevel - 1) * size_t{DeathRecord::kSize};
  if (records.size() > kept) records.erase(records.begin(), records.end() - kept);
  DeathRecord::Of(recording).AppendTo(records);
  if (ReplayArchive::WriteDeaths(fileSystem, level, records)) return true;
  Log(kLogGame, kLogError, "Deaths of level %d could not be written\n", level);
  return false;
}
