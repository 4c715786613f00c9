#pragma once

#include <cstdint>
#include <string>
#include <vector>

class FileSystem;

// The three archives of recorded runs in the user folders, each a zip of one
// entry per run, read and written entry by entry:
//   "replays.dat"   (documents) entry "%04d" (level): that level's best run blob
//   "deaths.dat"    (documents) entry "%04d" (level): the level's death records
//   "replays.cache" (cache)     entry "%s/%04d-%d" (user id, level, server
//                               timestamp): other players' downloaded blobs
// Blobs are passed through as bytes; what is in them is the replay codec's concern.
class ReplayArchive {
 public:
  static constexpr const char* kBestRuns = "replays.dat";
  static constexpr const char* kDeaths = "deaths.dat";
  static constexpr const char* kDownloadedRuns = "replays.cache";
  // Largest entry read back (a blob's payload inflates to at most 8 MiB).
  static constexpr uint32_t kMaxEntrySize = 16u << 20;

  static std::string LevelEntry(int level);
  static std::string DownloadedEntry(const char* userId, int level, int64_t timestamp);

  // False, with the buffer empty, when the archive or the entry is missing or unreadable.
  static bool ReadBest(FileSystem& fileSystem, int level, std::vector<uint8_t>& blob);
  // Replaces the level's best run; true only once the archive is written and synced.
  static bool WriteBest(FileSystem& fileSystem, int level, const std::vector<uint8_t>& blob);
  static bool ReadDeaths(FileSystem& fileSystem, int level, std::vector<uint8_t>& records);
  static bool WriteDeaths(FileSystem& fileSystem, int level, const std::vector<uint8_t>& records);
  static bool ReadDownloaded(FileSystem& fileSystem, const std::string& entry, std::vector<uint8_t>& blob);
  static bool WriteDownloaded(FileSystem& fileSystem, const std::string& entry, const std::vector<uint8_t>& blob);
};
