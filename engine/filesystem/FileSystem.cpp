#include "engine/filesystem/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <system_error>

#include "core/LogSystem.h"
#include "engine/filesystem/ArchiveLock.h"
#include "engine/filesystem/FileDisk.h"
#include "engine/filesystem/FileMask.h"
#include "engine/filesystem/FileZip.h"

namespace {

// Directory scans stop descending here; directory links are never followed.
constexpr int kMaxScanDepth = 64;
// 1970-01-01 in 100 ns steps since 1601-01-01, the origin of loose-file times.
constexpr int64_t kUnixEpochInFileTimeTicks = 116444736000000000LL;

std::string ToForwardSlashes(const char* name) {
  std::string converted = name ? name : "";
  std::replace(converted.begin(), converted.end(), '\\', '/');
  return converted;
}

void EnsureTrailingSeparator(std::string& folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// A listed name: sub-folder, "/", file name; the file name alone at the root.
std::string JoinName(const std::string& subFolder, const std::string& fileName) {
  return subFolder.empty() ? fileName : subFolder + "/" + fileName;
}

bool EndsWith(const char* text, const char* suffix) {
  const size_t textLength = strlen(text);
  const size_t suffixLength = strlen(suffix);
  return suffixLength <= textLength && memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

uint64_t FileTimeOf(const std::filesystem::file_time_type& time) {
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
  const auto system = std::chrono::file_clock::to_sys(time);
  return static_cast<uint64_t>(std::chrono::duration_cast<Ticks>(system.time_since_epoch()).count() +
                               kUnixEpochInFileTimeTicks);
}

// Largest user-folder archive read into memory to add an entry to it.
constexpr size_t kMaxArchiveBytes = 256u << 20;

// The bytes of a regular file of at most kMaxArchiveBytes; false for anything
// else (a FIFO or a device is never read).
bool ReadArchiveBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const int input = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (input < 0) return false;
  struct stat info;
  bool ok = fstat(input, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= kMaxArchiveBytes;
  if (ok) bytes.resize(size_t(info.st_size));
  size_t got = 0;
  while (ok && got < bytes.size()) {
    const ssize_t n = read(input, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  close(input);
  return ok && got == bytes.size();
}

// Replaces path with bytes: a temporary file beside it is written and synced,
// renamed over path, and the folder synced, so a kill or a power cut at any
// moment leaves either the old archive or the complete new one.
bool ReplaceFileDurably(const std::string& path, const std::vector<uint8_t>& bytes) {
  const std::string temporary = path + FileSystem::kTemporarySuffix + std::to_string(getpid());
  unlink(temporary.c_str());
  const int output = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (output < 0) return false;
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(output, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += size_t(n);
  }
  bool ok = written == bytes.size() && fsync(output) == 0;
  ok = close(output) == 0 && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int directory = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    fsync(directory);  // some file systems refuse to sync folders; the file itself is safe
    close(directory);
  }
  return true;
}

enum class ArchiveBuild { Built, NotAnArchive, EntryFailed };

// Builds the archive in memory: the existing one (unless truncate) with entry
// added or replaced; no bytes unless Built.
ArchiveBuild BuildArchiveBytes(const std::vector<uint8_t>& existing, bool truncate, const char* entry, const void* data,
                               size_t size, std::vector<uint8_t>& result) {
  result.clear();
  zip_error_t error;
  zip_error_init(&error);
  // The source gets a malloc'd copy it owns: when it writes the new archive it
  // shares pieces of the old buffer with it and frees them with free(), so it
  // must never be handed memory it does not own.
  void* owned = existing.empty() ? nullptr : malloc(existing.size());
  if (!existing.empty() && !owned) return ArchiveBuild::EntryFailed;
  if (owned) memcpy(owned, existing.data(), existing.size());
  zip_source_t* memory = zip_source_buffer_create(owned, existing.size(), 1, &error);
  zip_error_fini(&error);
  if (!memory) {
    free(owned);
    return ArchiveBuild::EntryFailed;
  }
  zip_error_init(&error);
  zip_t* handle = zip_open_from_source(memory, ZIP_CREATE | (truncate || existing.empty() ? ZIP_TRUNCATE : 0), &error);
  zip_error_fini(&error);
  if (!handle) {
    zip_source_free(memory);  // a failed open leaves the source to its caller
    return ArchiveBuild::NotAnArchive;
  }
  zip_source_keep(memory);  // the archive's reference goes with zip_close; ours reads the result
  bool ok = true;
  zip_source_t* source = ok ? zip_source_buffer(handle, data, size, 0) : nullptr;
  ok = source && zip_file_add(handle, entry, source, ZIP_FL_OVERWRITE) >= 0;
  if (source && !ok) zip_source_free(source);
  if (ok && zip_close(handle) != 0) ok = false;
  if (!ok) zip_discard(handle);
  if (ok && zip_source_open(memory) == 0) {
    zip_source_seek(memory, 0, SEEK_END);
    const zip_int64_t length = zip_source_tell(memory);
    zip_source_seek(memory, 0, SEEK_SET);
    ok = length >= 0;
    if (ok) result.resize(size_t(length));
    ok = ok && zip_source_read(memory, result.data(), result.size()) == zip_int64_t(result.size());
    zip_source_close(memory);
  } else {
    ok = false;
  }
  zip_source_free(memory);
  if (!ok) result.clear();
  return ok ? ArchiveBuild::Built : ArchiveBuild::EntryFailed;
}

bool ReadEntryExactly(zip_file_t* file, uint8_t* data, uint64_t size) {
  uint64_t got = 0;
  while (got < size) {
    const zip_int64_t read = zip_fread(file, data + got, size - got);
    if (read <= 0) return false;
    got += static_cast<uint64_t>(read);
  }
  // One more read must find the end: it proves the entry is no longer than its
  // directory says and lets libzip check the CRC.
  uint8_t extra;
  return zip_fread(file, &extra, 1) == 0;
}

bool ReadArchiveEntry(zip_t* handle, const char* archiveName, const char* entryName, std::vector<uint8_t>& buffer,
                      uint32_t maxSize) {
  // Case-sensitive: we write these entry names ourselves, and server ids may
  // differ only in case.
  const zip_int64_t index = zip_name_locate(handle, entryName, 0);
  if (index < 0) {
    Log(kLogFileSystem, kLogError, "Unable to find '%s' in zip '%s'\n", entryName, archiveName);
    return false;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(handle, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    Log(kLogFileSystem, kLogError, "Unable to read '%s' in zip '%s'\n", entryName, archiveName);
    return false;
  }
  if (stat.size > maxSize) {
    Log(kLogFileSystem, kLogError, "Entry '%s' in zip '%s' is too large (%llu bytes, at most %u)\n", entryName,
        archiveName, static_cast<unsigned long long>(stat.size), maxSize);
    return false;
  }
  zip_file_t* file = zip_fopen_index(handle, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    Log(kLogFileSystem, kLogError, "Unable to open '%s' in zip '%s'\n", entryName, archiveName);
    return false;
  }
  buffer.resize(stat.size);
  bool complete = ReadEntryExactly(file, buffer.data(), stat.size);
  complete = zip_fclose(file) == 0 && complete;
  if (!complete) {
    Log(kLogFileSystem, kLogError, "Unable to read '%s' in zip '%s'\n", entryName, archiveName);
    buffer.clear();
    buffer.shrink_to_fit();
  }
  return complete;
}

int FindByName(const FileList& list, const std::string& name) {
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

// Creating the archive lock first makes it outlive every file system, the
// process instance included, whose destructor still takes it.
FileSystem::FileSystem() { ArchiveLock(); }

FileSystem::~FileSystem() {
  if (initialised || ArchiveCount() > 0 || !resourceFolders.Empty()) Shutdown();
}

FileSystem& FileSystem::Instance() {
  static FileSystem instance;
  return instance;
}

void FileSystem::Init(const char* documentsPath, const char* cachePath, const char* tempPath) {
  Log(kLogFileSystem, kLogInfo, "FileSystem: Init...\n");
  documentsFolder = ToForwardSlashes(documentsPath);
  cacheFolder = ToForwardSlashes(cachePath);
  tempFolder = ToForwardSlashes(tempPath);
  EnsureTrailingSeparator(documentsFolder);
  EnsureTrailingSeparator(cacheFolder);
  EnsureTrailingSeparator(tempFolder);
  writeFolder = documentsFolder;
  initialised = true;

  std::error_code error;
  const std::string currentPath = std::filesystem::current_path(error).string();
  Log(kLogFileSystem, kLogInfo, "... Current Path: \"%s\"\n", currentPath.c_str());
  Log(kLogFileSystem, kLogInfo, "... Temp Path: \"%s\"\n", tempFolder.c_str());
  Log(kLogFileSystem, kLogInfo, "... Cache Path: \"%s\"\n", cacheFolder.c_str());
  Log(kLogFileSystem, kLogInfo, "... Document Path: \"%s\"\n", documentsFolder.c_str());
}

void FileSystem::Shutdown() {
  Log(kLogFileSystem, kLogInfo, "FileSystem: Shutdown...\n");
  {
    std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
    // Mounted archives are opened read-only and never changed: discarding
    // closes them without any attempt to write.
    for (zip* archive : archives) zip_discard(archive);
    archives.Clear();
  }
  resourceFolders.Clear();
  initialised = false;
}

bool FileSystem::AddResourcePath(const char* path) {
  // 1. Absolute path, ending in a separator.
  std::error_code error;
  std::string folder = std::filesystem::absolute(ToForwardSlashes(path), error).string();
  if (error || folder.empty()) {
    Log(kLogFileSystem, kLogError, "... Resource Path: unable to resolve \"%s\"\n", path ? path : "");
    return false;
  }
  EnsureTrailingSeparator(folder);
  if (folder.size() >= kMaxResourcePath) {
    Log(kLogFileSystem, kLogError, "... Resource Path too long: \"%s\"\n", folder.c_str());
    return false;
  }
  // 2-3. Register it.
  resourceFolders.Append(folder);
  Log(kLogFileSystem, kLogInfo, "... Resource Path #%d: \"%s\"\n", static_cast<int>(resourceFolders.Count()),
      folder.c_str());
  // 4-5. The folder's own "*.dat" files, in ascending byte order of name.
  FileList archiveFiles;
  NameSet names;
  ScanInto(folder, ".", "*.dat", false, &archiveFiles, nullptr, names, 0);
  std::sort(archiveFiles.begin(), archiveFiles.end(), [](const FileEntry& a, const FileEntry& b) {
    if (a.name != b.name) return a.name < b.name;
    if (a.size != b.size) return a.size < b.size;
    return a.time < b.time;
  });
  // 6. Mount them; later names win lookups. Failures are only logged.
  for (const FileEntry& entry : archiveFiles) MountArchive(JoinPath(folder, entry.name).c_str());
  return true;
}

bool FileSystem::MountArchive(const char* path) {
  if (!path) return false;
  const std::string archivePath = ToForwardSlashes(path);
  FILE* probe = fopen(archivePath.c_str(), "rb");
  if (!probe) {
    Log(kLogFileSystem, kLogError, "... adding '%s'... FAILED (Can't open file)\n", path);
    return false;
  }
  fclose(probe);
  int error = 0;
  zip* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    Log(kLogFileSystem, kLogError, "... adding '%s'... FAILED (zip_open: %d)\n", path, error);
    return false;
  }
  Log(kLogFileSystem, kLogInfo, "... adding '%s' (root: '%s', %d files)\n", path, "",
      static_cast<int>(zip_get_num_entries(archive, 0)));
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  archives.Append(archive);
  return true;
}

uint32_t FileSystem::ArchiveCount() const {
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  return archives.Count();
}

std::unique_ptr<File> FileSystem::Open(const char* name) {
  if (!name || !*name) return nullptr;
  const std::string normalised = ToForwardSlashes(name);
  if (std::unique_ptr<File> file = OpenFromArchives(normalised)) return file;
  return OpenFromResourceFolders(normalised);
}

std::unique_ptr<File> FileSystem::OpenFromArchives(const std::string& name) {
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  for (uint32_t i = archives.Count(); i-- > 0;) {
    const zip_int64_t index = zip_name_locate(archives[i], name.c_str(), ZIP_FL_NOCASE);
    if (index >= 0) return std::make_unique<FileZip>(archives[i], static_cast<uint64_t>(index));
  }
  return nullptr;
}

std::unique_ptr<File> FileSystem::OpenFromResourceFolders(const std::string& name) {
  for (uint32_t i = resourceFolders.Count(); i-- > 0;) {
    const std::string path = resourceFolders[i] + name;
    if (path.size() >= kMaxDiskPath) {
      Log(kLogFileSystem, kLogError, "Path too long: '%s'\n", path.c_str());
      return nullptr;
    }
    FILE* stream = fopen(path.c_str(), "rb");
    if (!stream) continue;
    // A folder opens for reading too; only regular files count.
    struct stat info;
    if (fstat(fileno(stream), &info) == 0 && S_ISREG(info.st_mode)) return std::make_unique<FileDisk>(stream);
    fclose(stream);
  }
  return nullptr;
}

std::unique_ptr<char[]> FileSystem::ReadAll(const char* name, uint32_t& size, uint32_t maxSize) {
  size = 0;
  std::unique_ptr<File> file = Open(name);
  if (!file) return nullptr;
  const uint32_t fileSize = file->Size();
  if (fileSize > maxSize) {
    Log(kLogFileSystem, kLogError, "File '%s' is too large (%u bytes, at most %u)\n", name, fileSize, maxSize);
    return nullptr;
  }
  std::unique_ptr<char[]> data(new (std::nothrow) char[static_cast<size_t>(fileSize) + 1]);
  if (!data) {
    Log(kLogFileSystem, kLogError, "Unable to allocate %u bytes for '%s'\n", fileSize, name);
    return nullptr;
  }
  uint32_t got = 0;
  while (got < fileSize) {
    const int32_t read = file->Read(data.get() + got, fileSize - got);
    if (read <= 0) break;
    got += static_cast<uint32_t>(read);
  }
  if (got != fileSize) {
    Log(kLogFileSystem, kLogError, "Unable to read '%s' (%u of %u bytes)\n", name, got, fileSize);
    return nullptr;
  }
  data[fileSize] = '\0';
  size = fileSize;
  return data;
}

bool FileSystem::ReadFile(const char* name, std::vector<uint8_t>& buffer, uint32_t maxSize) {
  uint32_t size = 0;
  std::unique_ptr<char[]> data = ReadAll(name, size, maxSize);
  if (!data) return false;
  buffer.assign(data.get(), data.get() + size);
  return true;
}

bool FileSystem::WriteFile(const char* name, const std::vector<uint8_t>& buffer) {
  std::string path;
  if (!BuildFolderPath(FolderWrite, name, kMaxDiskPath, path)) return false;
  FILE* stream = fopen(path.c_str(), "wb");
  if (!stream) return false;
  bool written = buffer.empty() || fwrite(buffer.data(), 1, buffer.size(), stream) == buffer.size();
  written = fclose(stream) == 0 && written;
  if (!written) Log(kLogFileSystem, kLogError, "Unable to write '%s'\n", path.c_str());
  return written;
}

bool FileSystem::RemoveDocument(const char* name) {
  std::string path;
  if (!BuildFolderPath(FolderDocuments, name, kMaxDiskPath, path)) return false;
  return remove(path.c_str()) == 0;
}

bool FileSystem::BuildFolderPath(FolderId folder, const char* name, size_t limit, std::string& path) const {
  if (!name) return false;
  if (folder != FolderWrite && folder != FolderDocuments && folder != FolderCache && folder != FolderTemp &&
      folder != FolderNone) {
    Log(kLogFileSystem, kLogError, "FileSystem: unknown folder id %d\n", static_cast<int>(folder));
    return false;
  }
  const std::string& prefix = GetFolder(folder);
  if (folder != FolderNone && prefix.empty()) {
    Log(kLogFileSystem, kLogError, "FileSystem: folder %d is not set, '%s' refused\n", static_cast<int>(folder), name);
    return false;
  }
  path = prefix + ToForwardSlashes(name);
  if (path.size() >= limit) {
    Log(kLogFileSystem, kLogError, "Path too long: '%s'\n", path.c_str());
    return false;
  }
  return true;
}

bool FileSystem::ReadFromArchive(FolderId folder, const char* archive, const char* entry, std::vector<uint8_t>& buffer,
                                 uint32_t maxSize) {
  buffer.clear();
  std::string path;
  if (!entry || !BuildFolderPath(folder, archive, kMaxArchivePath, path)) return false;
  // Only a regular file is opened: a FIFO would block the start and a device
  // (a link to /dev/zero) would never end.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    Log(kLogFileSystem, kLogError, "Unable to open zip '%s': not a regular file\n", archive);
    return false;
  }
  int error = 0;
  zip_t* handle = zip_open(path.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
  if (!handle) {
    Log(kLogFileSystem, kLogError, "Unable to open zip '%s'\n", archive);
    return false;
  }
  const bool read = ReadArchiveEntry(handle, archive, entry, buffer, maxSize);
  zip_discard(handle);  // opened read-only: nothing to write
  return read;
}

bool FileSystem::ReadFromArchiveIfPresent(FolderId folder, const char* archive, const char* entry,
                                          std::vector<uint8_t>& buffer, uint32_t maxSize) {
  buffer.clear();
  std::string path;
  if (!entry || !BuildFolderPath(folder, archive, kMaxArchivePath, path)) return false;
  struct stat info;
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) return false;
  if (S_ISREG(info.st_mode)) {
    int error = 0;
    zip_t* handle = zip_open(path.c_str(), ZIP_RDONLY, &error);
    const bool present = handle && zip_name_locate(handle, entry, 0) >= 0;
    if (handle) zip_discard(handle);
    if (handle && !present) return false;
  }
  return ReadFromArchive(folder, archive, entry, buffer, maxSize);
}

bool FileSystem::WriteToArchive(FolderId folder, const char* archive, const char* entry, const void* data, size_t size,
                                bool truncate) {
  std::string path;
  if (!entry || (!data && size > 0) || !BuildFolderPath(folder, archive, kMaxDiskPath, path)) return false;
  std::vector<uint8_t> existing;
  struct stat info;
  if (!truncate && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !ReadArchiveBytes(path, existing)) {
    Log(kLogFileSystem, kLogError, "Unable to open/create zip '%s'\n", archive);
    return false;
  }
  std::vector<uint8_t> bytes;
  switch (BuildArchiveBytes(existing, truncate, entry, data, size, bytes)) {
    case ArchiveBuild::NotAnArchive:
      Log(kLogFileSystem, kLogError, "Unable to open/create zip '%s'\n", archive);
      return false;
    case ArchiveBuild::EntryFailed:
      Log(kLogFileSystem, kLogError, "Unable to add '%s' to zip '%s' \n", entry, archive);
      return false;
    case ArchiveBuild::Built: break;
  }
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  if (!ReplaceFileDurably(path, bytes)) {
    Log(kLogFileSystem, kLogError, "Unable to write '%s' to zip '%s'\n", entry, archive);
    return false;
  }
  return true;
}

void FileSystem::RemoveStaleTemporaries(FolderId folder, const char* archive) {
  std::string path;
  if (!archive || !BuildFolderPath(folder, archive, kMaxDiskPath, path)) return;
  const size_t slash = path.find_last_of('/');
  const std::string directory = path.substr(0, slash + 1), base = path.substr(slash + 1);
  std::error_code error;
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!IsTemporaryOf(name, base) || !it->is_regular_file(error)) continue;
    if (std::filesystem::remove(it->path(), error))
      Log(kLogFileSystem, kLogWarning, "Removed the unfinished write '%s'\n", it->path().c_str());
  }
}

// "<archive>" followed by our suffix and a process number, or by a dot and six
// letters or digits (the temporaries of the archive library).
bool FileSystem::IsTemporaryOf(const std::string& name, const std::string& archive) {
  if (name.size() <= archive.size() || name.compare(0, archive.size(), archive) != 0) return false;
  const std::string rest = name.substr(archive.size());
  const std::string ours = kTemporarySuffix;
  if (rest.size() > ours.size() && rest.compare(0, ours.size(), ours) == 0)
    return rest.find_first_not_of("0123456789", ours.size()) == std::string::npos;
  if (rest.size() != 7 || rest[0] != '.') return false;
  for (size_t i = 1; i < rest.size(); ++i)
    if (!isalnum(static_cast<unsigned char>(rest[i]))) return false;
  return true;
}

void FileSystem::ListFiles(const char* folder, const char* mask, FileList& list) {
  if (!folder) folder = "";
  if (!mask || !*mask) mask = "*.*";
  NameSet names;
  for (const FileEntry& entry : list) names.insert(entry.name);
  // 1. Archives in mount order.
  ListArchiveEntries(folder, mask, list, names);
  // 2. Resource folders, most recently added first.
  for (uint32_t i = resourceFolders.Count(); i-- > 0;)
    ScanInto(resourceFolders[i], folder, mask, true, &list, nullptr, names, 0);
}

// An entry is taken when its name begins with folder (a plain prefix: "sound"
// also takes "sounds/a.wav") and, unless the mask is "*.*", ends with the mask
// minus its first character. Directory entries are not files and are skipped.
void FileSystem::ListArchiveEntries(const char* folder, const char* mask, FileList& list, NameSet& names) {
  const bool everyName = strcmp(mask, "*.*") == 0;
  const char* suffix = mask + 1;
  const size_t folderLength = strlen(folder);
  std::lock_guard<std::recursive_mutex> guard(ArchiveLock());
  for (zip* archive : archives) {
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_init(&stat);
      if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
        continue;
      const char* name = stat.name;
      if (strncmp(name, folder, folderLength) != 0 || EndsWith(name, "/")) continue;
      if (!everyName && !EndsWith(name, suffix)) continue;
      if (!names.insert(name).second) continue;
      FileEntry& entry = list.Append(FileEntry{name, 0, 0});
      if (stat.valid & ZIP_STAT_SIZE) entry.size = stat.size;
      if (stat.valid & ZIP_STAT_MTIME) entry.time = static_cast<uint64_t>(stat.mtime);
    }
  }
}

void FileSystem::ScanDirectory(const char* root, const char* subFolder, const char* mask, bool recursive,
                               FileList* list, GrowableArray<std::string>* folderNames) {
  NameSet names;
  if (list)
    for (const FileEntry& entry : *list) names.insert(entry.name);
  ScanInto(ToForwardSlashes(root), ToForwardSlashes(subFolder), mask && *mask ? mask : "*.*", recursive, list,
           folderNames, names, 0);
}

// Entries are handled in byte order of name, so a scan gives the same list
// whatever order the operating system returns them in.
void FileSystem::ScanInto(const std::string& root, const std::string& subFolder, const char* mask, bool recursive,
                          FileList* list, GrowableArray<std::string>* folderNames, NameSet& names, int depth) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(JoinPath(root, subFolder), error); !error && it != fs::directory_iterator();
       it.increment(error))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
    return a.path().filename() < b.path().filename();
  });

  // 1. Regular files matching the mask (devices and pipes are never listed).
  if (list) {
    for (const fs::directory_entry& entry : entries) {
      std::error_code entryError;
      if (!entry.is_regular_file(entryError)) continue;
      const std::string fileName = entry.path().filename().string();
      if (!FileMaskMatches(mask, fileName.c_str())) continue;
      std::string name = JoinName(subFolder, fileName);
      if (!names.insert(name).second) continue;
      FileEntry& listed = list->Append(FileEntry{std::move(name), 0, 0});
      const uintmax_t size = entry.file_size(entryError);
      if (!entryError) listed.size = size;
      const fs::file_time_type time = entry.last_write_time(entryError);
      if (!entryError) listed.time = FileTimeOf(time);
    }
  }
  if (!recursive) return;
  if (depth >= kMaxScanDepth) {
    Log(kLogFileSystem, kLogWarning, "ScanDirectory: '%s' is nested too deep, not descending\n", subFolder.c_str());
    return;
  }
  // 2. Sub-folders, depth first.
  for (const fs::directory_entry& entry : entries) {
    std::error_code entryError;
    if (entry.is_symlink(entryError) || !entry.is_directory(entryError)) continue;
    const std::string child = JoinName(subFolder, entry.path().filename().string());
    if (folderNames) folderNames->Append(child);
    ScanInto(root, child, mask, true, list, folderNames, names, depth + 1);
  }
}

void FileSystem::DiffFileLists(FileList& known, const FileList& current, FileList& changed) {
  // 1. New or changed entries of current, from last to first.
  for (uint32_t i = current.Count(); i-- > 0;) {
    const FileEntry& entry = current[i];
    const int previous = FindByName(known, entry.name);
    if (previous < 0 || known[previous].size != entry.size || known[previous].time != entry.time) changed.Append(entry);
  }
  // 2. Bring known up to date.
  for (uint32_t i = changed.Count(); i-- > 0;) {
    const FileEntry& entry = changed[i];
    const int previous = FindByName(known, entry.name);
    if (previous >= 0)
      known[previous] = entry;
    else
      known.Append(entry);
  }
}

const std::string& FileSystem::GetFolder(FolderId folder) const {
  static const std::string kNoFolder;
  switch (folder) {
    case FolderWrite: return writeFolder;
    case FolderDocuments: return documentsFolder;
    case FolderCache: return cacheFolder;
    case FolderTemp: return tempFolder;
    default: return kNoFolder;
  }
}
