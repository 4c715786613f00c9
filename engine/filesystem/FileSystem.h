#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/GrowableArray.h"
#include "engine/filesystem/File.h"
#include "engine/filesystem/FileEntry.h"
#include "engine/filesystem/FolderId.h"

struct zip;

// The single service through which the game reads its data: mounted zip
// archives first (most recently mounted first, names matched ignoring ASCII
// case), then the loose files of the resource folders (most recently added
// first). Also lists folders across both sources and reads and writes single
// entries of the small archives kept in the user folders. Names may use
// forward or backward slashes.
class FileSystem {
 public:
  // Longest paths accepted, terminating zero included; longer ones fail.
  static constexpr size_t kMaxArchivePath = 512;    // user-folder archives read back
  static constexpr size_t kMaxResourcePath = 1024;  // absolute resource folder
  static constexpr size_t kMaxDiskPath = 2048;      // loose files and archive writes
  // Most bytes ReadAll and ReadFile accept unless the caller says otherwise.
  static constexpr uint32_t kDefaultMaxReadSize = 256u << 20;

  FileSystem();
  ~FileSystem();
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  // The process instance. Tests may construct their own.
  static FileSystem& Instance();

  // Stores the user folders (a separator is added when missing); the
  // documents folder is also the write folder.
  void Init(const char* documentsPath, const char* cachePath, const char* tempPath);
  // Closes every mounted archive and forgets the resource folders. Every File
  // obtained before must already be destroyed.
  void Shutdown();

  // Adds a resource folder (relative or absolute) and mounts its "*.dat"
  // archives in ascending name order. False only when the path is too long.
  bool AddResourcePath(const char* path);
  // Mounts a zip archive; later mounts win lookups. Stays open until Shutdown.
  bool MountArchive(const char* path);

  // Opens a file by its name relative to the resource root; none when absent.
  std::unique_ptr<File> Open(const char* name);
  // The whole file plus one zero byte not counted in size (text parsers rely
  // on it); none with size 0 when absent, larger than maxSize or short.
  std::unique_ptr<char[]> ReadAll(const char* name, uint32_t& size, uint32_t maxSize = kDefaultMaxReadSize);
  // True and the buffer holds exactly the file; false when it cannot be read.
  bool ReadFile(const char* name, std::vector<uint8_t>& buffer, uint32_t maxSize = kDefaultMaxReadSize);
  // Writes the write folder followed by name; false when it cannot be written completely.
  bool WriteFile(const char* name, const std::vector<uint8_t>& buffer);
  // Deletes the documents folder followed by name.
  bool RemoveDocument(const char* name);

  // Reads one entry (exact, case-sensitive name) of a user-folder archive into
  // the buffer. An entry larger than maxSize, or shorter than its directory
  // says, is a failure and leaves the buffer empty.
  bool ReadFromArchive(FolderId folder, const char* archive, const char* entry, std::vector<uint8_t>& buffer,
                       uint32_t maxSize);
  // As ReadFromArchive, but an archive or entry that does not exist yet (no
  // best run of a level so far) is a quiet false; other failures still log.
  bool ReadFromArchiveIfPresent(FolderId folder, const char* archive, const char* entry, std::vector<uint8_t>& buffer,
                                uint32_t maxSize);
  // Stores one entry, replacing one of exactly the same name; with truncate
  // the archive then holds only this entry. True only once the archive is
  // written and synced; on failure the previous archive stays as it was.
  bool WriteToArchive(FolderId folder, const char* archive, const char* entry, const void* data, size_t size,
                      bool truncate);
  bool WriteToArchive(FolderId folder, const char* archive, const char* entry, const std::vector<uint8_t>& buffer,
                      bool truncate) {
    return WriteToArchive(folder, archive, entry, buffer.data(), buffer.size(), truncate);
  }
  // Removes what a killed write left of archive in folder: files named like
  // it plus kTemporarySuffix and a process number, or plus a dot and six
  // letters or digits. Called at start, before the archive is first written.
  void RemoveStaleTemporaries(FolderId folder, const char* archive);
  static bool IsTemporaryOf(const std::string& name, const std::string& archive);
  static constexpr const char* kTemporarySuffix = ".tmp-";

  // Appends every file under folder (a plain name prefix in archives, a
  // recursive scan on disk) that ends with the mask's suffix ("*.*": all);
  // archives first, then resource folders newest first. A name already in
  // the list is never added again.
  void ListFiles(const char* folder, const char* mask, FileList& list);
  // Appends the regular files of root/subFolder matching mask (none: "*.*"),
  // named subFolder/file, to list (may be none); with recursive also those of
  // every sub-folder, whose names go to folderNames (may be none).
  void ScanDirectory(const char* root, const char* subFolder, const char* mask, bool recursive, FileList* list,
                     GrowableArray<std::string>* folderNames);
  // Appends to changed every entry of current that is new or whose size or
  // time differs from known, then brings known up to date with changed.
  static void DiffFileLists(FileList& known, const FileList& current, FileList& changed);

  // The folder path (ending in a separator); empty for FolderNone or an unset folder.
  const std::string& GetFolder(FolderId folder) const;

  uint32_t ArchiveCount() const;
  uint32_t ResourcePathCount() const { return resourceFolders.Count(); }

 private:
  using NameSet = std::unordered_set<std::string>;

  bool BuildFolderPath(FolderId folder, const char* name, size_t limit, std::string& path) const;
  std::unique_ptr<File> OpenFromArchives(const std::string& name);
  std::unique_ptr<File> OpenFromResourceFolders(const std::string& name);
  void ListArchiveEntries(const char* folder, const char* mask, FileList& list, NameSet& names);
  void ScanInto(const std::string& root, const std::string& subFolder, const char* mask, bool recursive, FileList* list,
                GrowableArray<std::string>* folderNames, NameSet& names, int depth);

  std::string writeFolder;
  std::string documentsFolder;
  std::string cacheFolder;
  std::string tempFolder;
  GrowableArray<std::string> resourceFolders;  // absolute, each ending in a separator
  GrowableArray<zip*> archives;                // in mount order; guarded by the archive lock
  bool initialised = false;
};
