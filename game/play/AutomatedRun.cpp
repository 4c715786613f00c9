/*
 * Fills an AutomatedRun from the program options, reading the input script first and the replay
 * second. It stops at the first failure and leaves run partly filled, so run is meaningful after a
 * true result.
 */
#include "game/play/AutomatedRun.h"

#include <fstream>
#include <iterator>

#include "app/ProgramOptions.h"

namespace {

constexpr std::streamoff kMaxFileSize = 64 << 20;

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 when it fails; a file above 64 MiB is refused before its contents are read.
  if (size < 0 || size > kMaxFileSize) return false;
  in.seekg(0);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool LoadAutomatedRun(const ProgramOptions& options, AutomatedRun& run, std::string& error) {
  run.level = options.level;
  run.watchBest = options.watchBest;
  // A nonzero frame count keeps this off even when a script or replay is named.
  run.quitAfterFirstOutcome =
      options.frames == 0 && (!options.inputPath.empty() || !options.replayPath.empty() || options.watchBest);
  std::string bytes;
  if (!options.inputPath.empty()) {
    if (!ReadWholeFile(options.inputPath, bytes)) {
      error = options.inputPath + ": cannot be read";
      return false;
    }
    InputScript script;
    int line = 0;
    std::string why;
    if (!ParseInputScript(bytes, script, line, why)) {
      error = options.inputPath + ":" + std::to_string(line) + ": " + why;
      return false;
    }
    run.input = std::make_unique<InputScriptPlayer>(std::move(script));
  }
  if (!options.replayPath.empty()) {
    if (!ReadWholeFile(options.replayPath, bytes)) {
      error = options.replayPath + ": cannot be read";
      return false;
    }
    run.watchReplay = true;
    // The bytes are stored as read; nothing here checks that they form a replay.
    run.replayBlob.assign(bytes.begin(), bytes.end());
  }
  return true;
}
