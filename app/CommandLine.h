#pragma once

#include <string>
#include <vector>

// The start-up settings the game's command line can change. The defaults are
// the configuration values read before parsing.
struct GameOptions {
  int width = 0;
  int height = 0;
  bool fullscreen = true;
  int vsync = 1;
  bool clean = false;
  bool logs = false;
  // Each "--data DIR" in order; the folder is DIR beside the data folder.
  std::vector<std::string> extraDataFolders;
  // "--server URL": every online service on that server for this run; empty: the settings.
  std::string serverUrl;
};

// Splits the command line at blanks and tabs and applies the recognised tokens
// (exact, case-sensitive). An option missing its value ends the parsing; other
// tokens are ignored.
void ParseCommandLine(const char* commandLine, GameOptions& options);

// The window sizes to try, largest first and ending with 0x0; a configured
// size of width x height (both non-zero) comes first.
struct WindowSize;
std::vector<WindowSize> BuildCandidateSizes(int width, int height);
