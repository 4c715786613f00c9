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
  std::vector<std::string> positional;
};

// "--data DIR", "--input FILE", "--out FILE" and the positional words.
bool ParseLevelArguments(int argc, char** argv, LevelArguments& arguments) {
  for (int i = 0; i < argc; ++i) {
    std::string* option = strcmp(argv[i], "--data") == 0    ? &arguments.dataRoot
                          : strcmp(argv[i], "--input") == 0 ? &arguments.input
                          : strcmp(argv[i], "--out") == 0   ? &arguments.out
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

}  // namespace

int RunSolve(int argc, char** argv) {
  LevelArguments arguments;
  if (!ParseLevelArguments(argc, argv, arguments) || arguments.positional.size() != 1 || !arguments.input.empty()) {
    fputs("usage: vgtool solve [--data DIR] [--out FILE] LEVEL\n", stderr);
    return 2;
  }
  HeadlessLevel level(arguments.dataRoot, arguments.positional[0]);
  const SolveResult result = SolveLevel(level);
  if (!result.finished) {
    printf("Unfinishable: level %s: %s\n", level.Name().c_str(), result.reason.c_str());
    return 1;
  }
  const std::string script = "# " + level.Name() + ": won in " + std::to_string(MillisecondsOf(result.frames)) +
                             " ms (" + std::to_string(result.frames) + " frames at 1/60 s)\n" + result.script;
  if (arguments.out.empty()) {
    fputs(script.c_str(), stdout);
    fprintf(stderr, "Solved: level %s time %d ms\n", level.Name().c_str(), MillisecondsOf(result.frames));
    return 0;
  }
  std::ofstream file(arguments.out, std::ios::binary | std::ios::trunc);
  file << script;
  if (!file) {
    fprintf(stderr, "Unable to write '%s'\n", arguments.out.c_str());
    return 1;
  }
  printf("Solved: level %s time %d ms\n", level.Name().c_str(), MillisecondsOf(result.frames));
  return 0;
}

int RunLevelMap(int argc, char** argv) {
  LevelArguments arguments;
  if (!ParseLevelArguments(argc, argv, arguments) || arguments.positional.size() != 2 || !arguments.out.empty()) {
    fputs("usage: vgtool level-map [--data DIR] [--input FILE] LEVEL OUT.png\n", stderr);
    return 2;
  }
  HeadlessLevel level(arguments.dataRoot, arguments.positional[0]);
  LevelGeometry geometry;
  {
    FlightRun run(level.Templates());
    if (!level.Restart(run)) return 1;
    if (!ReadLevelGeometry(run.World().LevelRoot(), geometry)) {
      fprintf(stderr, "level '%s' lacks \"main\" or \"spawn\"\n", level.Name().c_str());
      return 1;
    }
  }
  std::vector<Vector2> path;
  if (!arguments.input.empty()) {
    InputScript script;
    if (!ReadInputScript(arguments.input, script)) return 1;
    int frames = 0;
    const FlightOutcome outcome = PlayScript(level, script, 120 * 60, &path, &frames);
    printf("Run: level %s %s after %d frames\n", level.Name().c_str(),
           outcome == FlightOutcome::kSucceeded ? "succeeded" : outcome == FlightOutcome::kFailed ? "failed" : "unfinished",
           frames);
  }
  return WritePng(arguments.positional[1], PaintLevelMap(geometry, path)) ? 0 : 1;
}
