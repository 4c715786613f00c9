#include "platform/ProgramPaths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "core/LogSystem.h"

namespace {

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

std::string UserDataFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/";
  const char* home = getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.local/share/";
  return "/tmp/";
}

// Creates every missing folder along path, private to the user (they hold the
// player's protected credentials); sets created when the last one was new.
bool MakeFolder(const std::string& path, bool& created) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string prefix = path.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  created = true;
  return true;
}

}  // namespace

ProgramPaths FindProgramPaths(const std::string& userDirOverride) {
  ProgramPaths paths;
  paths.exeDir = ExecutableFolder();
  if (chdir(paths.exeDir.c_str()) != 0) {
    Log(kLogPlatform, kLogError, "Unable to enter the program folder '%s'\n", paths.exeDir.c_str());
  }
  paths.userDir = userDirOverride.empty() ? UserDataFolder() + "Voidglide/" : userDirOverride;
  paths.dataDir = paths.exeDir + "data/";
  paths.documentsDir = paths.userDir + "documents/";
  paths.cacheDir = paths.userDir + "cache/";
  paths.tempDir = paths.userDir + "temp/";
  paths.outputDir = access(paths.exeDir.c_str(), W_OK) == 0 ? paths.exeDir : paths.userDir;
  return paths;
}

bool CreateUserFolders(const ProgramPaths& paths) {
  bool created = false;
  bool ok = MakeFolder(paths.userDir, created);
  ok = MakeFolder(paths.documentsDir, created) && ok;
  ok = MakeFolder(paths.cacheDir, created) && ok;
  if (created) Log(kLogPlatform, kLogInfo, "Created directory \"%s\" with subpaths\n", paths.userDir.c_str());
  if (!ok) Log(kLogPlatform, kLogError, "Unable to create the user folders in \"%s\"\n", paths.userDir.c_str());
  return ok;
}
