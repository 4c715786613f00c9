#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/RunRecording.h"

class FileSystem;

// Where and when a failed run ended: its last sample. Stored as 12 bytes
// (int32 time in ms, int32 x and y in 1/16 units, little-endian), appended to
// the level's entry of "deaths.dat". Nothing in the game reads them back.
struct DeathRecord {
  static constexpr uint32_t kSize = 12;
  // Records kept per level; the oldest go first beyond it.
  static constexpr uint32_t kMaxPerLevel = 4096;

  // The record of a recording's last sample.
  static DeathRecord Of(const RunRecording& recording) { return {recording.LastTime(), recording.LastPoint()}; }
  // Appends the 12 stored bytes.
  void AppendTo(std::vector<uint8_t>& bytes) const;

  int32_t timeMs = 0;
  ReplayPoint position;
};

// Appends the death record of the recording's last sample to the level's
// entry. A stored entry whose length is no multiple of 12 is cut to its last
// whole record first. A recording without samples records nothing; false
// (logged) when the archive cannot be written.
bool AppendDeath(FileSystem& fileSystem, int level, const RunRecording& recording);
