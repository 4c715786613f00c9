#pragma once

#include <string>

// The folders of one run. Every folder path ends with '/'.
//
// Without --user-dir the folders follow the XDG base directories: the player's
// files in $XDG_DATA_HOME/Voidglide, what can be made again in
// $XDG_CACHE_HOME/Voidglide, settings (the credentials key, the gamepad
// mappings) in $XDG_CONFIG_HOME/Voidglide, and the logs in
// $XDG_STATE_HOME/Voidglide when the program's folder is not writable. With
// --user-dir DIR every one of them lies inside DIR.
struct ProgramPaths {
  std::string exeDir;        // the executable's folder, made the current directory
  std::string userDir;       // the product folder "Voidglide" in the user's data folder
  std::string dataDir;       // "data" beside the executable, else the installed share/voidglide/data
  std::string documentsDir;  // userDir + "documents/"
  std::string cacheDir;      // "cache/" in the user's cache folder for the product
  std::string tempDir;       // "temp/" beside cacheDir (created when first needed)
  std::string configDir;     // the user's configuration folder for the product
  std::string outputDir;     // where "log.txt" and "error.txt" go: exeDir, or the state folder when exeDir is read-only
  std::string oldCacheDir;   // where earlier versions kept the cache (userDir + "cache/"); empty when the same
};

// Finds the executable's folder and makes it the current directory, then
// builds the other paths. userDirOverride (ending with '/') replaces the
// product folder, and holds every other user folder, when not empty.
ProgramPaths FindProgramPaths(const std::string& userDirOverride);

// Creates the product folder, documents, cache and (when it is not the
// program's folder) the log folder; logs once when any was new, and moves the
// files of an older cache folder into the new one. Returns false when one of
// them could not be created.
bool CreateUserFolders(const ProgramPaths& paths);
