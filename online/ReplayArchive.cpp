#include "online/ReplayArchive.h"

#include <cinttypes>
#include <cstdio>

#include "engine/filesystem/FileSystem.h"

std::string ReplayArchive::LevelEntry(int level) {
  char name[16];
  snprintf(name, sizeof name, "%04d", level);
  return name;
}

std::string ReplayArchive::DownloadedEntry(const char* userId, int level, int64_t timestamp) {
  char suffix[48];
  snprintf(suffix, sizeof suffix, "/%04d-%" PRId64, level, timestamp);
  return std::string(userId ? userId : "") + suffix;
}

bool ReplayArchive::ReadBest(FileSystem& fileSystem, int level, std::vector<uint8_t>& blob) {
  return fileSystem.ReadFromArchiveIfPresent(FolderDocuments, kBestRuns, LevelEntry(level).c_str(), blob,
                                             kMaxEntrySize);
}

bool ReplayArchive::WriteBest(FileSystem& fileSystem, int level, const std::vector<uint8_t>& blob) {
  return fileSystem.WriteToArchive(FolderDocuments, kBestRuns, LevelEntry(level).c_str(), blob, false);
}

bool ReplayArchive::ReadDeaths(FileSystem& fileSystem, int level, std::vector<uint8_t>& records) {
  return fileSystem.ReadFromArchiveIfPresent(FolderDocuments, kDeaths, LevelEntry(level).c_str(), records,
                                             kMaxEntrySize);
}

bool ReplayArchive::WriteDeaths(FileSystem& fileSystem, int level, const std::vector<uint8_t>& records) {
  return fileSystem.WriteToArchive(FolderDocuments, kDeaths, LevelEntry(level).c_str(), records, false);
}

bool ReplayArchive::ReadDownloaded(FileSystem& fileSystem, const std::string& entry, std::vector<uint8_t>& blob) {
  return fileSystem.ReadFromArchiveIfPresent(FolderCache, kDownloadedRuns, entry.c_str(), blob, kMaxEntrySize);
}

bool ReplayArchive::WriteDownloaded(FileSystem& fileSystem, const std::string& entry,
                                    const std::vector<uint8_t>& blob) {
  return fileSystem.WriteToArchive(FolderCache, kDownloadedRuns, entry.c_str(), blob, false);
}
