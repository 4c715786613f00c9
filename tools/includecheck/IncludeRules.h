#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One folder's rule, read from its README: the "May include:" statement (up to
// its first full stop) lists what files below the folder may include besides
// the folder itself. A path ending in "/" admits that folder, any other path
// that one file; "folder/ (entry points)" admits only the headers the folder's
// own README lists after "Entry points:" (with "*" wildcards). A statement
// written "May include (Name, Other):" applies to the files of those base names
// only and the plain statement to the rest.
struct IncludeStatement {
  std::vector<std::string> files;         // base names without extension; empty: every other file
  std::vector<std::string> folders;       // "core/", "engine/render/"
  std::vector<std::string> paths;         // "engine/events/Event.h"
  std::vector<std::string> entryFolders;  // "game/flight/": its entry points only
};

struct FolderRule {
  std::string folder;  // root-relative, no trailing slash
  std::vector<IncludeStatement> statements;
  std::vector<std::string> entryPoints;  // root-relative patterns
};

// Reads the statements and entry points of a README's text; topFolders are the
// first path components that name the project's own folders (others, such as
// "GL/glew.h", are outside libraries and never listed).
FolderRule ParseFolderRule(const std::string& folder, const std::string& readme,
                           const std::vector<std::string>& topFolders);

// Checks every C++ source below root against the rule of the nearest folder
// (itself or above) whose README has a "May include:" statement. Returns one
// finding per include a rule does not admit, "file:line: ..." like a compiler,
// in path order; files without such a folder are not checked.
std::vector<std::string> CheckIncludeRules(const std::filesystem::path& root, uint32_t* checkedFiles = nullptr);
