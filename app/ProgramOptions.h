#pragma once

#include <cstdint>
#include <string>

// The program's own options, read before the game starts; the game's options
// (--fullscreen, --windowed, --vsync, --res, --clean, --logs, --data) are read
// by the game from the same command line, and only checked here.
struct ProgramOptions {
  std::string userDir;          // --user-dir DIR: the product folder to use
  uint32_t frames = 0;          // --frames N: quit after N frames (0: run until asked)
  float fixedDt = 0.0f;         // --fixed-dt SECONDS: every frame lasts this long
  int fps = -1;                 // --fps N: frame-rate limit (0 none); -1 follows the display
  std::string screenshotPath;   // --screenshot FILE: PNG of the last frame
  bool headless = false;        // --headless: no window (automated runs)
  bool stats = false;           // --stats: log the render counters once per second
  bool verbose = false;         // --verbose: every log line on standard error
  bool debugDraw = false;       // --debug-draw: draw the entities' gizmos over the frame
  bool showVersion = false;     // --version
  bool showHelp = false;        // --help
  int level = 0;                // --level N: start level N directly (0: the intro or the menu)
  std::string inputPath;        // --input FILE: scripted input for the first run
  std::string replayPath;       // --replay FILE: watch this replay blob on --level
  bool watchBest = false;       // --watch-best: watch the fastest run of --level's global board
  std::string serverUrl;        // --server URL: the game's server for this run
  std::string error;            // why the command line was refused; empty when fine
  std::string gameCommandLine;  // every argument, joined with blanks
};

// Reads every argument strictly: an unknown option, a stray word, a missing
// or malformed value, or an "--option=value" spelling sets error.
ProgramOptions ParseProgramOptions(int argc, const char* const* argv);

// The text of --help, made from the option table.
const std::string& ProgramUsage();
