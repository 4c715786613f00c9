#include "app/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool ParseCount(const char* text, uint32_t& value) {
  char* end = nullptr;
  errno = 0;
  const long long parsed = strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < 0 || parsed > 0x7FFFFFFF) return false;
  value = static_cast<uint32_t>(parsed);
  return true;
}

bool ParseLevel(const char* text, int& level) {
  uint32_t parsed = 0;
  if (!ParseCount(text, parsed) || parsed < 1 || parsed > 9999) return false;
  level = static_cast<int>(parsed);
  return true;
}

// Combinations the options cannot serve; empty when fine.
std::string CheckCombination(const ProgramOptions& options) {
  if (!options.inputPath.empty() && !options.replayPath.empty()) return "--input and --replay cannot be combined";
  if (options.level == 0 && !options.inputPath.empty()) return "--input needs --level";
  if (options.level == 0 && !options.replayPath.empty()) return "--replay needs --level";
  if (options.level == 0 && options.watchBest) return "--watch-best needs --level";
  if (options.watchBest && (!options.inputPath.empty() || !options.replayPath.empty()))
    return "--watch-best cannot be combined with --input or --replay";
  if (!options.serverUrl.empty() && options.serverUrl.rfind("http://", 0) != 0 &&
      options.serverUrl.rfind("https://", 0) != 0)
    return "--server: not an http:// or https:// address: " + options.serverUrl;
  return {};
}

bool ParseSeconds(const char* text, float& value) {
  char* end = nullptr;
  const float parsed = strtof(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0f || parsed > 60.0f) return false;
  value = parsed;
  return true;
}

}  // namespace

ProgramOptions ParseProgramOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) options.gameCommandLine += ' ';
    options.gameCommandLine += argv[i];
  }
  for (int i = 1; i < argc && options.error.empty(); ++i) {
    const char* token = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    const bool takesValue = strcmp(token, "--user-dir") == 0 || strcmp(token, "--frames") == 0 ||
                            strcmp(token, "--fixed-dt") == 0 || strcmp(token, "--screenshot") == 0 ||
                            strcmp(token, "--level") == 0 || strcmp(token, "--input") == 0 ||
                            strcmp(token, "--replay") == 0 || strcmp(token, "--server") == 0;
    if (takesValue && !value) {
      options.error = std::string(token) + " needs a value";
      break;
    }
    if (strcmp(token, "--user-dir") == 0) {
      options.userDir = value;
    } else if (strcmp(token, "--frames") == 0) {
      if (!ParseCount(value, options.frames)) options.error = std::string("--frames: not a frame count: ") + value;
    } else if (strcmp(token, "--fixed-dt") == 0) {
      if (!ParseSeconds(value, options.fixedDt))
        options.error = std::string("--fixed-dt: not a duration in seconds (0 to 60): ") + value;
    } else if (strcmp(token, "--screenshot") == 0) {
      options.screenshotPath = value;
    } else if (strcmp(token, "--level") == 0) {
      if (!ParseLevel(value, options.level)) options.error = std::string("--level: not a level number: ") + value;
    } else if (strcmp(token, "--input") == 0) {
      options.inputPath = value;
    } else if (strcmp(token, "--replay") == 0) {
      options.replayPath = value;
    } else if (strcmp(token, "--server") == 0) {
      options.serverUrl = value;
    } else if (strcmp(token, "--watch-best") == 0) {
      options.watchBest = true;
    } else if (strcmp(token, "--headless") == 0) {
      options.headless = true;
    } else if (strcmp(token, "--stats") == 0) {
      options.stats = true;
    } else if (strcmp(token, "--debug-draw") == 0) {
      options.debugDraw = true;
    } else if (strcmp(token, "--version") == 0) {
      options.showVersion = true;
    } else if (strcmp(token, "--help") == 0 || strcmp(token, "-h") == 0) {
      options.showHelp = true;
    }
    if (takesValue) ++i;
  }
  if (options.error.empty()) options.error = CheckCombination(options);
  if (options.error.empty() && !options.userDir.empty() && options.userDir.back() != '/') options.userDir += '/';
  return options;
}

const char* ProgramUsage() {
  return "Usage: voidglide [options]\n"
         "  --fullscreen          start in full screen (the stored default)\n"
         "  --windowed            start in a window\n"
         "  --res W H             preferred window and full-screen size\n"
         "  --vsync N             swap interval (0 turns vertical sync off)\n"
         "  --clean               erase the saved player data\n"
         "  --logs                write log.txt\n"
         "  --data DIR            also read game data from DIR beside the data folder\n"
         "  --user-dir DIR        product folder to use instead of ~/.local/share/Voidglide\n"
         "  --frames N            quit after N frames\n"
         "  --fixed-dt SECONDS    every frame lasts SECONDS (deterministic runs)\n"
         "  --screenshot FILE     write the last frame as a PNG\n"
         "  --headless            run without a window (automated runs)\n"
         "  --level N             start level N directly (the menu is skipped)\n"
         "  --input FILE          play the scripted input of FILE (needs --level)\n"
         "  --replay FILE         watch the replay blob FILE (needs --level)\n"
         "  --watch-best          watch the fastest run of the level's global board (needs --level)\n"
         "  --server URL          use the game server at URL for this run\n"
         "  --stats               log the renderer's per-frame counters once per second\n"
         "  --debug-draw          draw axes, bounds, shapes and widget areas over the frame\n"
         "  --version             print the version and exit\n"
         "  --help                print this list and exit\n";
}
