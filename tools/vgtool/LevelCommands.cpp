#include "tools/vgtool/LevelCommands.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/gencommon/PngFile.h"
#include "tools/vgtool/LevelGeometry.h"
#include "tools/vgtool/LevelMapPainter.h"
#include "tools/vgtool/LevelSolver.h"
#include "tools/vgtool/ScriptedFlight.h"

namespace {

// The data folder the build makes beside the game: two folders up from
// build/<config>/tools/vgtool/vgtool.
std::string BuiltDataRoot() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length <= 0) return "data";
  std::string exe(path, static_cast<size_t>(length));
  for (int up = 0; up < 3 && exe.find('/') != std::string::npos; ++up) exe.erase(exe.find_last_of('/'));
  return exe + "/data";
}

struct LevelArguments {
  std::string dataRoot;
  std::string input;
  std::string out;
  std::string delay;   // solve: frames the pilot's stick comes late
  std::string inputs;  // level-sheet: the folder of the reference inputs
  std::vector<std::string> positional;
};

// "--data DIR", "--input FILE", "--out FILE", "--delay N", "--inputs DIR" and
// the positional words.
bool ParseLevelArguments(int argc, char** argv, LevelArguments& arguments) {
  for (int i = 0; i < argc; ++i) {
    std::string* option = strcmp(argv[i], "--data") == 0     ? &arguments.dataRoot
                          : strcmp(argv[i], "--input") == 0  ? &arguments.input
                          : strcmp(argv[i], "--out") == 0    ? &arguments.out
                          : strcmp(argv[i], "--delay") == 0  ? &arguments.delay
                          : strcmp(argv[i], "--inputs") == 0 ? &arguments.inputs
                                                             : nullptr;
    if (option && i + 1 < argc)
      *option = argv[++i];
    else if (option || argv[i][0] == '-')
      return false;
    else
      arguments.positional.emplace_back(argv[i]);
  }
  if (arguments.dataRoot.empty()) arguments.dataRoot = BuiltDataRoot();
  return true;
}

int MillisecondsOf(int frames) { return static_cast<int>(frames * FlightRun::kFixedDt * 1000.0f); }

// "--delay N": 0 to 60 frames; -1 when the text is anything else.
int DelayFrames(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  const long frames = strtol(text.c_str(), &end, 10);
  return *end == '\0' && frames >= 0 && frames <= 60 ? static_cast<int>(frames) : -1;
}

// The level's geometry and, when an input script is given, the path of its
// run (with a "Run: ..." line); false when the level or the script cannot be read.
bool ReadLevelAndRun(HeadlessLevel& level, const std::string& input, LevelGeometry& geometry,
                     std::vector<Vector2>& path) {
  {
    FlightRun run(level.Templates());
    if (!level.Restart(run)) return false;
    if (!ReadLevelGeometry(run.World().LevelRoot(), geometry)) {
      fprintf(stderr, "level '%s' lacks \"main\" or \"spawn\"\n", level.Name().c_str());
      return false;
    }
  }
  if (input.empty()) return true;
  InputScript script;
  if (!ReadInputScript(input, script)) return false;
  int frames = 0;
  const FlightOutcome outcome = PlayScript(level, script, 120 * 60, &path, &frames);
  printf("Run: level %s %s after %d frames\n", level.Name().c_str(),
         outcome == FlightOutcome::kSucceeded ? "succeeded"
         : outcome == FlightOutcome::kFailed  ? "failed"
                                              : "unfinished",
         frames);
  return true;
}

}  // namespace

int RunSolve(int argc, char** argv) {
  LevelArguments arguments;
  if (!ParseLevelArguments(argc, argv, arguments) || arguments.positional.size() != 1 || !arguments.input.empty() ||
      !arguments.inputs.empty() || DelayFrames(arguments.delay) < 0) {
    fputs("usage: vgtool solve [--data DIR] [--out FILE] [--delay FRAMES] LEVEL\n", stderr);
    return 2;
  }
  HeadlessLevel level(arguments.dataRoot, arguments.positional[0]);
  const SolveResult result = SolveLevel(level, DelayFrames(arguments.delay));
  if (!result.finished) {
    printf("Unfinishable: level %s: %s\n", level.Name().c_str(), result.reason.c_str());
    return 1;
  }
  const std::string summary =
      "time " + std::to_string(MillisecondsOf(result.frames)) + " ms turns " + std::to_string(result.turns);
  const std::string script = "# " + level.Name() + ": won in " + std::to_string(MillisecondsOf(result.frames)) +
                             " ms (" + std::to_string(result.frames) + " frames at 1/60 s), " +
                             std::to_string(result.turns) + " turns\n" + result.script;
  if (arguments.out.empty()) {
    fputs(script.c_str(), stdout);
    fprintf(stderr, "Solved: level %s %s\n", level.Name().c_str(), summary.c_str());
    return 0;
  }
  std::ofstream file(arguments.out, std::ios::binary | std::ios::trunc);
  file << script;
  if (!file) {
    fprintf(stderr, "Unable to write '%s'\n", arguments.out.c_str());
    return 1;
  }
  printf("Solved: level %s %s\n", level.Name().c_str(), summary.c_str());
  return 0;
}

int RunLevelMap(int argc, char** argv) {
  LevelArguments arguments;
  if (!ParseLevelArguments(argc, argv, arguments) || arguments.positional.size() != 2 || !arguments.out.empty() ||
      !arguments.delay.empty() || !arguments.inputs.empty()) {
    fputs("usage: vgtool level-map [--data DIR] [--input FILE] LEVEL OUT.png\n", stderr);
    return 2;
  }
  HeadlessLevel level(arguments.dataRoot, arguments.positional[0]);
  LevelGeometry geometry;
  std::vector<Vector2> path;
  if (!ReadLevelAndRun(level, arguments.input, geometry, path)) return 1;
  return WritePng(arguments.positional[1], PaintLevelMap(geometry, path)) ? 0 : 1;
}

int RunLevelSheet(int argc, char** argv) {
  LevelArguments arguments;
  if (!ParseLevelArguments(argc, argv, arguments) || arguments.positional.size() < 2 || !arguments.out.empty() ||
      !arguments.delay.empty() || !arguments.input.empty()) {
    fputs("usage: vgtool level-sheet [--data DIR] [--inputs DIR] OUT.png LEVEL...\n", stderr);
    return 2;
  }
  // One row per world, its levels left to right, each map in a cell of its own.
  constexpr int kCell = 256, kGap = 8, kColumns = 8;
  std::vector<std::pair<int, Image>> maps;  // (cell, map), cells counted row by row
  int rows = 0, previousWorld = -1, column = 0;
  for (size_t i = 1; i < arguments.positional.size(); ++i) {
    HeadlessLevel level(arguments.dataRoot, arguments.positional[i]);
    const std::string input = arguments.inputs.empty() ? "" : arguments.inputs + "/" + level.Name() + ".input";
    LevelGeometry geometry;
    std::vector<Vector2> path;
    if (!ReadLevelAndRun(level, access(input.c_str(), R_OK) == 0 ? input : "", geometry, path)) return 1;
    const int world = atoi(arguments.positional[i].c_str()) / 100;
    if (world != previousWorld || column == kColumns) ++rows, column = 0, previousWorld = world;
    Image map = PaintLevelMap(geometry, path, kCell);
    maps.emplace_back((rows - 1) * kColumns + column++, std::move(map));
  }
  Image sheet(kColumns * (kCell + kGap) + kGap, rows * (kCell + kGap) + kGap);
  for (size_t i = 0; i < sheet.pixels.size(); i += 4) sheet.pixels[i + 3] = 255;
  for (const auto& [cell, map] : maps) {
    const int x = kGap + (cell % kColumns) * (kCell + kGap), y = kGap + (cell / kColumns) * (kCell + kGap);
    sheet.Blit(map, x + (kCell - map.width) / 2, y + (kCell - map.height) / 2);
  }
  return WritePng(arguments.positional[0], sheet) ? 0 : 1;
}
