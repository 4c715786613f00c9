#include "platform/ProgramPaths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/LogSystem.h"

namespace {

constexpr const char* kProductFolder = "Voidglide/";

std::string ExecutableFolder() {
  char path[PATH_MAX + 1];
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0) return "./";
  path[length] = '\0';
  char* lastSlash = strrchr(path, '/');
  if (!lastSlash) return "./";
  lastSlash[1] = '\0';
  return path;
}

// An XDG base folder: the variable when it holds an absolute path, else
// homeRelative inside $HOME, else /tmp/.
std::string BaseFolder(const char* variable, const char* homeRelative) {
  const char* xdg = getenv(variable);
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/";
  const char* home = getenv("HOME");
  if (home && home[0]) return std::string(home) + "/" + homeRelative;
  return "/tmp/";
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The data beside the executable (a build or a portable folder), else where
// an installation under PREFIX/bin puts it: PREFIX/share/voidglide/data.
std::string FindDataFolder(const std::string& exeDir) {
  const std::string beside = exeDir + "data/";
  const std::string installed = exeDir + "../share/voidglide/data/";
  if (!IsFolder(beside) && IsFolder(installed)) return installed;
  return beside;
}

// Creates every missing folder along path, private to the user (they hold the
// player's protected credentials); sets created when the last one was new.
bool MakeFolder(const std::string& path, bool& created) {
  if (IsFolder(path)) return true;
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  created = true;
  return true;
}

std::vector<std::string> RegularFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    struct stat info;
    const std::string path = folder + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

bool CopyFile(const std::string& from, const std::string& to) {
  FILE* in = fopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(to.c_str(), "wb");
  bool ok = out != nullptr;
  char buffer[1 << 16];
  size_t read = 0;
  while (ok && (read = fread(buffer, 1, sizeof(buffer), in)) > 0) ok = fwrite(buffer, 1, read, out) == read;
  ok = ok && !ferror(in);
  fclose(in);
  if (out && fclose(out) != 0) ok = false;
  if (!ok) remove(to.c_str());
  return ok;
}

// Moves one file, also across file systems; a file already in the new place
// is newer than the old one and stays.
bool MoveFile(const std::string& from, const std::string& to) {
  if (access(to.c_str(), F_OK) == 0) return remove(from.c_str()) == 0;
  if (rename(from.c_str(), to.c_str()) == 0) return true;
  return errno == EXDEV && CopyFile(from, to) && remove(from.c_str()) == 0;
}

// Earlier versions kept the cache inside the product folder; its files move
// to the cache folder once, and the emptied old folder goes.
void MoveOldCache(const ProgramPaths& paths) {
  if (paths.oldCacheDir.empty() || !IsFolder(paths.oldCacheDir)) return;
  for (const std::string& name : RegularFilesIn(paths.oldCacheDir)) {
    if (MoveFile(paths.oldCacheDir + name, paths.cacheDir + name))
      Log(kLogPlatform, kLogInfo, "Moved \"%s\" from \"%s\" to \"%s\"\n", name.c_str(), paths.oldCacheDir.c_str(),
          paths.cacheDir.c_str());
    else
      Log(kLogPlatform, kLogWarning, "Unable to move \"%s%s\" to \"%s\"\n", paths.oldCacheDir.c_str(), name.c_str(),
          paths.cacheDir.c_str());
  }
  rmdir(paths.oldCacheDir.c_str());  // fails, harmlessly, while something is left in it
}

}  // namespace

ProgramPaths FindProgramPaths(const std::string& userDirOverride) {
  ProgramPaths paths;
  paths.exeDir = ExecutableFolder();
  if (chdir(paths.exeDir.c_str()) != 0) {
    Log(kLogPlatform, kLogError, "Unable to enter the program folder '%s'\n", paths.exeDir.c_str());
  }
  paths.dataDir = FindDataFolder(paths.exeDir);
  const bool inside = !userDirOverride.empty();
  paths.userDir = inside ? userDirOverride : BaseFolder("XDG_DATA_HOME", ".local/share/") + kProductFolder;
  paths.documentsDir = paths.userDir + "documents/";
  const std::string cacheRoot = inside ? paths.userDir : BaseFolder("XDG_CACHE_HOME", ".cache/") + kProductFolder;
  paths.cacheDir = cacheRoot + "cache/";
  paths.tempDir = cacheRoot + "temp/";
  paths.configDir = inside ? paths.userDir : BaseFolder("XDG_CONFIG_HOME", ".config/") + kProductFolder;
  const std::string stateDir = inside ? paths.userDir : BaseFolder("XDG_STATE_HOME", ".local/state/") + kProductFolder;
  paths.outputDir = access(paths.exeDir.c_str(), W_OK) == 0 ? paths.exeDir : stateDir;
  const std::string oldCache = paths.userDir + "cache/";
  if (oldCache != paths.cacheDir) paths.oldCacheDir = oldCache;
  return paths;
}

bool CreateUserFolders(const ProgramPaths& paths) {
  bool created = false;
  bool ok = MakeFolder(paths.userDir, created);
  ok = MakeFolder(paths.documentsDir, created) && ok;
  ok = MakeFolder(paths.cacheDir, created) && ok;
  if (paths.outputDir != paths.exeDir) ok = MakeFolder(paths.outputDir, created) && ok;
  if (created) Log(kLogPlatform, kLogInfo, "Created directory \"%s\" with subpaths\n", paths.userDir.c_str());
  if (!ok) Log(kLogPlatform, kLogError, "Unable to create the user folders in \"%s\"\n", paths.userDir.c_str());
  MoveOldCache(paths);
  return ok;
}
