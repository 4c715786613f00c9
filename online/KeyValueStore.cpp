#include "online/KeyValueStore.h"
#include "online/DescriptorWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <vector>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"

namespace {

// Reads a whole regular file of at most maxSize bytes. A FIFO, a device or a
// folder is never read (opened without blocking and checked before reading).
enum class ReadResult { Read, NotRegular, Failed };
ReadResult ReadRegularFile(const std::string& path, size_t maxSize, std::string& bytes) {
  bytes.clear();
  const int input = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (input < 0) return ReadResult::Failed;
  struct stat info;
  if (fstat(input, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(input);
    // A folder may hold something of the player's; a FIFO or a device does not.
    return S_ISDIR(info.st_mode) ? ReadResult::Failed : ReadResult::NotRegular;
  }
  if (static_cast<uint64_t>(info.st_size) > maxSize) {
    close(input);
    return ReadResult::Failed;
  }
  bytes.resize(static_cast<size_t>(info.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(input, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(input);
  if (got != bytes.size()) return ReadResult::Failed;
  return ReadResult::Read;
}

// Writes bytes to a new private file target, syncs it and reads it back; false
// (and no target) unless the copy holds exactly those bytes.
bool WriteVerifiedCopy(const std::string& bytes, const std::string& target) {
  const int output = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (output < 0) return false;
  bool ok = WriteAllToDescriptor(output, bytes.data(), bytes.size());
  ok = fsync(output) == 0 && ok;
  ok = close(output) == 0 && ok;
  std::string reread;
  ok = ok && ReadRegularFile(target, bytes.size(), reread) == ReadResult::Read && reread == bytes;
  if (!ok) unlink(target.c_str());
  return ok;
}

// The seconds of a "<archive>.bad-<seconds>" file name; -1 for other names.
long long CopySeconds(const std::string& fileName, const std::string& prefix) {
  if (fileName.size() <= prefix.size() || fileName.compare(0, prefix.size(), prefix) != 0) return -1;
  const std::string digits = fileName.substr(prefix.size());
  if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 18) return -1;
  return atoll(digits.c_str());
}

}  // namespace

KeyValueStore::KeyValueStore(FileSystem& fileSystem, FolderId folder, const char* name)
    : fileSystem(fileSystem), folder(folder), name(name ? name : "") {
  ResetTree();
}

KeyValueStore::~KeyValueStore() { CKeyValues::Destroy(tree); }

void KeyValueStore::ResetTree() {
  CKeyValues::Destroy(tree);
  tree = new CKeyValues();
  tree->SetObject();
}

void KeyValueStore::Clear() {
  ResetTree();
  modified = true;
}

std::string KeyValueStore::ArchivePath() const { return fileSystem.GetFolder(folder) + name; }

bool KeyValueStore::Load() {
  ResetTree();
  modified = false;
  if (fileSystem.GetFolder(folder).empty()) {
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s': its folder is not set\n", name.c_str());
    return false;
  }
  // 1. A missing archive is a new player: an empty store, nothing to keep.
  struct stat info;
  const std::string path = ArchivePath();
  if (stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    Log(kLogFileSystem, kLogInfo, "KeyValueStore '%s': no archive yet, starting empty\n", name.c_str());
    return true;
  }
  // 2. Read and parse the entry.
  std::vector<uint8_t> buffer;
  CKeyValues* loaded = nullptr;
  bool checksumMatches = false;
  if (fileSystem.ReadFromArchive(folder, name.c_str(), name.c_str(), buffer, kMaxEntrySize)) {
    loaded = ParseStoreText(reinterpret_cast<const char*>(buffer.data()), buffer.size(), checksumMatches);
  }
  // 3. An archive that is there but unusable is kept aside before the empty store replaces it.
  if (!loaded) {
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s' cannot be read; starting empty\n", name.c_str());
    // Once kept aside it is replaced by the empty store at the next save, so it
    // is not kept aside again at every start.
    if (CopyAside()) modified = true;
    return false;
  }
  CKeyValues::Destroy(tree);
  tree = loaded;
  // 4. An edited or damaged store is used as loaded, counted, and kept aside before it is overwritten.
  if (!checksumMatches) {
    Log(kLogFileSystem, kLogError, "Checksum failed in KeyValueStore '%s'\n", name.c_str());
    modified = true;
    tree->AddIntAt(kChecksumFailedPath, 1);
    CopyTreeAside();
  }
  return true;
}

bool KeyValueStore::Save() {
  if (copyAsidePending && !(copyAsideFromTree ? CopyTreeAside() : CopyAside())) {
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s' not saved: the previous archive could not be kept aside\n",
        name.c_str());
    return false;
  }
  const std::string text = BuildStoreText(tree);
  if (!fileSystem.WriteToArchive(folder, name.c_str(), name.c_str(), text.data(), text.size(), true)) {
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s' could not be saved\n", name.c_str());
    return false;
  }
  modified = false;
  return true;
}

std::string KeyValueStore::BuildStoreText(CKeyValues* tree) {
  // The checksum is that of the tree as the text reads back, which is not
  // always the tree in memory: floats are written with six digits, non-finite
  // ones as 0, and nesting too deep for the reader is skipped.
  std::string text;
  CKeyValues::WriteJson(text, tree, false);
  CKeyValues* reread = CKeyValues::ParseJson(text.data(), text.size());
  const uint32_t sum = reread ? reread->ComputeChecksum() : tree->ComputeChecksum();
  CKeyValues::Destroy(reread);
  // The checksum goes first, so a later member of the same name (not ours)
  // stays part of the checked tree.
  CKeyValues* checksum = new CKeyValues(kChecksumKey);
  checksum->SetInt(static_cast<int32_t>(sum));
  tree->AddChildFront(checksum);
  text.clear();
  CKeyValues::WriteJson(text, tree, false);
  tree->RemoveChild(checksum);
  CKeyValues::Destroy(checksum);
  return text;
}

CKeyValues* KeyValueStore::ParseStoreText(const char* text, size_t size, bool& checksumMatches) {
  checksumMatches = false;
  CKeyValues* root = text ? CKeyValues::ParseJson(text, size) : nullptr;
  if (!root) return nullptr;
  if (root->Type() != KeyValueType::Object) {
    CKeyValues::Destroy(root);
    return nullptr;
  }
  uint32_t stored = 0;
  if (CKeyValues* checksum = root->FindChild(kChecksumKey)) {
    if (checksum->Type() == KeyValueType::Int) stored = static_cast<uint32_t>(checksum->IntValue());
    root->RemoveChild(checksum);
    CKeyValues::Destroy(checksum);
  }
  checksumMatches = stored == root->ComputeChecksum();
  return root;
}

bool KeyValueStore::CopyAside() {
  copyAsidePending = false;
  const std::string path = ArchivePath();
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
  std::string bytes;
  switch (ReadRegularFile(path, kMaxCopySize, bytes)) {
    case ReadResult::NotRegular:
      // A FIFO or a device holds none of the player's data.
      Log(kLogFileSystem, kLogError, "KeyValueStore '%s': the archive is not a regular file; nothing kept aside\n",
          name.c_str());
      return true;
    case ReadResult::Failed:
      Log(kLogFileSystem, kLogError, "KeyValueStore '%s': unable to read the archive to keep it aside\n", name.c_str());
      copyAsidePending = true;
      return false;
    case ReadResult::Read: break;
  }
  const std::string copy = NextCopyPath();
  if (!WriteVerifiedCopy(bytes, copy)) {
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s': unable to keep the archive aside as '%s'\n", name.c_str(),
        copy.c_str());
    copyAsidePending = true;
    return false;
  }
  Log(kLogFileSystem, kLogError, "KeyValueStore '%s': the archive was kept aside as '%s'\n", name.c_str(),
      copy.c_str());
  PruneCopies(copy);
  return true;
}

// The next free name: two copies within one second never overwrite each other.
std::string KeyValueStore::NextCopyPath() const {
  const std::string path = ArchivePath();
  long long seconds = static_cast<long long>(time(nullptr));
  for (;; ++seconds) {
    std::string copy = path + ".bad-" + std::to_string(seconds);
    if (access(copy.c_str(), F_OK) != 0) return copy;
  }
}

bool KeyValueStore::CopyTreeAside() {
  if (!copyFilter) return CopyAside();
  copyAsidePending = false;
  copyAsideFromTree = false;
  CKeyValues* filtered = CKeyValues::CopyTree(tree);
  copyFilter(filtered);
  const std::string text = BuildStoreText(filtered);
  CKeyValues::Destroy(filtered);
  const std::string copy = NextCopyPath();
  const std::string copyName = copy.substr(copy.find_last_of('/') + 1);
  std::vector<uint8_t> reread;
  const bool kept = fileSystem.WriteToArchive(folder, copyName.c_str(), name.c_str(), text.data(), text.size(), true) &&
                    fileSystem.ReadFromArchive(folder, copyName.c_str(), name.c_str(), reread, kMaxEntrySize) &&
                    std::string(reread.begin(), reread.end()) == text;
  if (!kept) {
    unlink(copy.c_str());
    Log(kLogFileSystem, kLogError, "KeyValueStore '%s': unable to keep the archive aside as '%s'\n", name.c_str(),
        copy.c_str());
    copyAsidePending = copyAsideFromTree = true;
    return false;
  }
  Log(kLogFileSystem, kLogError, "KeyValueStore '%s': the archive was kept aside as '%s'\n", name.c_str(),
      copy.c_str());
  PruneCopies(copy);
  return true;
}

// Newest first by modification time, then by the seconds in the name; the
// copy just made is never removed, whatever the clocks of older copies say.
void KeyValueStore::PruneCopies(const std::string& keptCopy) const {
  namespace fs = std::filesystem;
  const std::string prefix = name + ".bad-";
  struct Copy {
    long long modified;
    long long seconds;
    fs::path path;
  };
  std::vector<Copy> copies;
  std::error_code error;
  for (fs::directory_iterator it(fileSystem.GetFolder(folder), error), end; !error && it != end; it.increment(error)) {
    const long long seconds = CopySeconds(it->path().filename().string(), prefix);
    if (seconds < 0 || it->path() == fs::path(keptCopy)) continue;
    struct stat info;
    const long long modified = lstat(it->path().c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
    copies.push_back({modified, seconds, it->path()});
  }
  const size_t othersKept = static_cast<size_t>(kKeptCopies - 1);
  if (copies.size() <= othersKept) return;
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    return a.modified != b.modified ? a.modified > b.modified : a.seconds > b.seconds;
  });
  for (size_t i = othersKept; i < copies.size(); ++i) fs::remove(copies[i].path, error);
}
