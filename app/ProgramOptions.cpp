#include "app/ProgramOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads an integer in [low, high]; false for anything else.
bool ParseInteger(const char* text, long long low, long long high, long long& value) {
  char* end = nullptr;
  errno = 0;
  const long long parsed = strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseSeconds(const char* text, float& value) {
  char* end = nullptr;
  const float parsed = strtof(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(parsed) || parsed <= 0.0f || parsed > 60.0f) return false;
  value = parsed;
  return true;
}

using Values = const char* const*;

// One option: its value words, its --help line, and what it does with the
// values (an empty return means accepted, else the complaint).
struct OptionSpec {
  const char* name;
  int valueCount;
  const char* valueNames;
  const char* help;
  std::string (*apply)(ProgramOptions& options, Values values);
};

std::string Accept(ProgramOptions&, Values) { return ""; }

std::string CheckWindowSize(ProgramOptions&, Values values) {
  long long width = 0;
  long long height = 0;
  if (!ParseInteger(values[0], 1, 16384, width) || !ParseInteger(values[1], 1, 16384, height))
    return std::string("--res: not a size in pixels (W H, 1 to 16384): ") + values[0] + " " + values[1];
  return "";
}

// Reads values[0] as an integer in [low, high] into target; else the complaint followed by the value.
template <typename Integer>
std::string ReadInteger(Values values, long long low, long long high, Integer& target, const char* complaint) {
  long long parsed = 0;
  if (!ParseInteger(values[0], low, high, parsed)) return std::string(complaint) + values[0];
  target = static_cast<Integer>(parsed);
  return "";
}

std::string CheckSwapInterval(ProgramOptions&, Values values) {
  int interval = 0;  // the game reads it itself
  return ReadInteger(values, -1, 8, interval, "--vsync: not a swap interval (-1 to 8): ");
}

std::string CheckDataFolder(ProgramOptions&, Values values) {
  if (!values[0][0]) return "--data: the folder name is empty";
  return "";
}

std::string ReadFrames(ProgramOptions& options, Values values) {
  return ReadInteger(values, 1, 0x7FFFFFFF, options.frames, "--frames: not a frame count (1 or more): ");
}

std::string ReadFrameRate(ProgramOptions& options, Values values) {
  return ReadInteger(values, 0, 1000, options.fps, "--fps: not a frame rate (0 to 1000, 0 for no limit): ");
}

std::string ReadLevel(ProgramOptions& options, Values values) {
  return ReadInteger(values, 1, 9999, options.level, "--level: not a level number: ");
}

std::string ReadFixedDt(ProgramOptions& options, Values values) {
  if (!ParseSeconds(values[0], options.fixedDt))
    return std::string("--fixed-dt: not a duration in seconds (0 to 60): ") + values[0];
  return "";
}

// Each option is one row; --help lists them in this order.
const OptionSpec kOptions[] = {
    {"--fullscreen", 0, "", "start in full screen (the stored default)", Accept},
    {"--windowed", 0, "", "start in a window", Accept},
    {"--res", 2, "W H", "preferred window and full-screen size", CheckWindowSize},
    {"--vsync", 1, "N", "swap interval (0 turns vertical sync off)", CheckSwapInterval},
    {"--fps", 1, "N", "frame-rate limit (0: none; default: the display's rate when vsync is off)", ReadFrameRate},
    {"--clean", 0, "", "erase the saved player data", Accept},
    {"--logs", 0, "", "write log.txt", Accept},
    {"--verbose", 0, "", "every log line on standard error, not only warnings and errors",
     [](ProgramOptions& o, Values) { return (o.verbose = true), std::string(); }},
    {"--data", 1, "DIR", "also read game data from DIR (absolute, or a folder beside data/)", CheckDataFolder},
    {"--user-dir", 1, "DIR", "keep every user file in DIR instead of the XDG folders",
     [](ProgramOptions& o, Values v) { return (o.userDir = v[0]), std::string(); }},
    {"--frames", 1, "N", "quit after N frames", ReadFrames},
    {"--fixed-dt", 1, "SECONDS", "every frame lasts SECONDS (deterministic runs)", ReadFixedDt},
    {"--screenshot", 1, "FILE", "write the last frame as a PNG",
     [](ProgramOptions& o, Values v) { return (o.screenshotPath = v[0]), std::string(); }},
    {"--headless", 0, "", "run without a window (automated runs)",
     [](ProgramOptions& o, Values) { return (o.headless = true), std::string(); }},
    {"--level", 1, "N", "start level N directly (the menu is skipped)", ReadLevel},
    {"--input", 1, "FILE", "play the scripted input of FILE (needs --level)",
     [](ProgramOptions& o, Values v) { return (o.inputPath = v[0]), std::string(); }},
    {"--replay", 1, "FILE", "watch the replay blob FILE (needs --level)",
     [](ProgramOptions& o, Values v) { return (o.replayPath = v[0]), std::string(); }},
    {"--watch-best", 0, "", "watch the fastest run of the level's global board (needs --level)",
     [](ProgramOptions& o, Values) { return (o.watchBest = true), std::string(); }},
    {"--server", 1, "URL", "use the game server at URL for this run",
     [](ProgramOptions& o, Values v) { return (o.serverUrl = v[0]), std::string(); }},
    {"--stats", 0, "", "log the renderer's per-frame counters once per second",
     [](ProgramOptions& o, Values) { return (o.stats = true), std::string(); }},
    {"--debug-draw", 0, "", "draw axes, bounds, shapes and widget areas over the frame",
     [](ProgramOptions& o, Values) { return (o.debugDraw = true), std::string(); }},
    {"--version", 0, "", "print the version and exit",
     [](ProgramOptions& o, Values) { return (o.showVersion = true), std::string(); }},
    {"--help", 0, "", "print this list and exit",
     [](ProgramOptions& o, Values) { return (o.showHelp = true), std::string(); }},
};

const OptionSpec* FindOption(const std::string& name) {
  if (name == "-h") return FindOption("--help");
  for (const OptionSpec& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

std::string Complaint(const std::string& token) {
  const size_t equals = token.find('=');
  const OptionSpec* spelt = equals == std::string::npos ? nullptr : FindOption(token.substr(0, equals));
  if (spelt && spelt->valueCount == 0) return "'" + token + "': " + spelt->name + " takes no value";
  if (spelt)
    return "'" + token + "': give the value as the next word (" + spelt->name + " " + token.substr(equals + 1) + ")";
  if (token.rfind("-", 0) == 0) return "unknown option '" + token + "'";
  return "unexpected argument '" + token + "'";
}

// Options that cannot work together; empty when fine.
std::string CheckCombination(const ProgramOptions& options) {
  if (options.headless && !options.screenshotPath.empty())
    return "--screenshot needs a window: a headless run draws no picture";
  if (!options.inputPath.empty() && !options.replayPath.empty()) return "--input and --replay cannot be combined";
  if (options.level == 0 && !options.inputPath.empty()) return "--input needs --level";
  if (options.level == 0 && !options.replayPath.empty()) return "--replay needs --level";
  if (options.level == 0 && options.watchBest) return "--watch-best needs --level";
  if (options.watchBest && (!options.inputPath.empty() || !options.replayPath.empty()))
    return "--watch-best cannot be combined with --input or --replay";
  if (!options.serverUrl.empty() && options.serverUrl.rfind("http://", 0) != 0 &&
      options.serverUrl.rfind("https://", 0) != 0)
    return "--server: not an http:// or https:// address: " + options.serverUrl;
  return "";
}

}  // namespace

ProgramOptions ParseProgramOptions(int argc, const char* const* argv) {
  ProgramOptions options;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) options.gameCommandLine += ' ';
    options.gameCommandLine += argv[i];
  }
  for (int i = 1; i < argc && options.error.empty(); ++i) {
    const OptionSpec* option = FindOption(argv[i]);
    if (!option) {
      options.error = Complaint(argv[i]);
      break;
    }
    if (i + option->valueCount >= argc) {
      options.error = std::string(option->name) + " needs " + option->valueNames;
      break;
    }
    options.error = option->apply(options, argv + i + 1);
    i += option->valueCount;
  }
  if (options.error.empty()) options.error = CheckCombination(options);
  if (options.error.empty() && !options.userDir.empty() && options.userDir.back() != '/') options.userDir += '/';
  return options;
}

const std::string& ProgramUsage() {
  static const std::string usage = [] {
    std::string text = "Usage: voidglide [options]\n";
    for (const OptionSpec& option : kOptions) {
      std::string left = std::string(option.name) + (option.valueCount ? " " : "") + option.valueNames;
      left.resize(left.size() < 22 ? 22 : left.size() + 1, ' ');
      text += "  " + left + option.help + "\n";
    }
    return text;
  }();
  return usage;
}
