#include "tools/vgtool/ReplayCommands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Digest.h"
#include "engine/filesystem/FileSystem.h"
#include "game/replay/ReplayBlob.h"
#include "online/ReplayArchive.h"
#include "tools/vgtool/VgtoolIo.h"

namespace {

bool IsRegularFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// A file as it is, or else "ARCHIVE:ENTRY" split at the last colon.
bool ReadBlob(const char* path, std::vector<uint8_t>& bytes) {
  const char* colon = strrchr(path, ':');
  if (IsRegularFile(path) || strcmp(path, "-") == 0 || !colon) {
    std::string contents;
    if (!ReadInputFile(path, contents)) return false;
    bytes.assign(contents.begin(), contents.end());
    return true;
  }
  const std::string archive(path, colon);
  FileSystem fileSystem;
  if (fileSystem.ReadFromArchive(FolderNone, archive.c_str(), colon + 1, bytes, ReplayArchive::kMaxEntrySize))
    return true;
  fprintf(stderr, "vgtool: cannot read entry '%s' of '%s'\n", colon + 1, archive.c_str());
  return false;
}

// Reads and decodes FILE; 0 when accepted, otherwise the exit code (1).
int LoadRecording(const char* path, RunRecording& recording, ReplayHeader& header) {
  std::vector<uint8_t> bytes;
  if (!ReadBlob(path, bytes)) return 1;
  if (!DecodeReplay(bytes, recording)) {
    printf("rejected\n");
    return 1;
  }
  ReadReplayHeader(bytes.data(), bytes.size(), header);
  return 0;
}

bool ParseInt32(const std::string& word, int32_t& value) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

// One "t x y" line; blank lines are skipped. A message names the line on failure.
bool ParseSampleLine(const std::string& line, RunRecording& recording, std::string& error) {
  std::istringstream words(line);
  std::string word[4];
  int count = 0;
  while (count < 4 && words >> word[count]) ++count;
  if (count == 0) return true;
  int32_t time = 0;
  ReplayPoint point;
  if (count != 3 || !ParseInt32(word[0], time) || !ParseInt32(word[1], point.x) || !ParseInt32(word[2], point.y)) {
    error = "expected \"t x y\" (three integers: ms and 1/16 units)";
    return false;
  }
  if (recording.Empty() ? time < 0 : time <= recording.LastTime()) {
    error = recording.Empty() ? "the first time is negative" : "times must increase";
    return false;
  }
  const int64_t limit = RunRecording::kPositionLimit;
  if (llabs(point.x) > limit || llabs(point.y) > limit) {
    error = "position beyond +-268435456";
    return false;
  }
  recording.AppendRaw(time, point);
  return true;
}

bool ParseSamples(const char* path, const std::string& text, RunRecording& recording) {
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string error;
    if (!ParseSampleLine(line, recording, error)) {
      fprintf(stderr, "%s:%d: %s\n", path, number, error.c_str());
      return false;
    }
  }
  if (recording.Empty()) {
    fprintf(stderr, "%s: no samples\n", path);
    return false;
  }
  return true;
}

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return true;
  fprintf(stderr, "vgtool: cannot write '%s'\n", path);
  return false;
}

}  // namespace

int RunReplayDump(int argc, char** argv) {
  if (argc != 1) {
    fprintf(stderr, "usage: vgtool replay-dump FILE\n");
    return 2;
  }
  RunRecording recording;
  ReplayHeader header;
  if (const int failed = LoadRecording(argv[0], recording, header)) return failed;
  printf("samples %" PRIu32 " duration %" PRId32 "\n", recording.SampleCount(), header.durationMs);
  for (uint32_t i = 0; i < recording.SampleCount(); ++i) {
    const ReplayPoint point = recording.PointAt(i);
    printf("%" PRId32 " %" PRId32 " %" PRId32 "\n", recording.TimeAt(i), point.x, point.y);
  }
  return fflush(stdout) == 0 ? 0 : 1;
}

int RunReplayEncode(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: vgtool replay-encode TEXT LEVELFILE OUT\n");
    return 2;
  }
  std::string text, level;
  if (!ReadInputFile(argv[0], text) || !ReadInputFile(argv[1], level)) return 1;
  RunRecording recording;
  if (!ParseSamples(argv[0], text, recording)) return 1;
  ReplayBlob blob;
  if (!EncodeReplay(recording, Sha1(level.data(), level.size()), blob)) return 1;
  // The only rule the lines cannot show: no more samples than one per 16 ms of the duration, plus two.
  RunRecording check;
  if (!DecodeReplay(blob.bytes, check)) {
    fprintf(stderr, "%s: more samples than the run's duration allows (one per 16 ms, plus two)\n", argv[0]);
    return 1;
  }
  return WriteFile(argv[2], blob.bytes) ? 0 : 1;
}

int RunReplayAt(int argc, char** argv) {
  char* end = nullptr;
  const double t = argc == 2 ? strtod(argv[1], &end) : 0.0;
  if (argc != 2 || end == argv[1] || *end != '\0') {
    fprintf(stderr, "usage: vgtool replay-at FILE T (T in seconds)\n");
    return 2;
  }
  RunRecording recording;
  ReplayHeader header;
  if (const int failed = LoadRecording(argv[0], recording, header)) return failed;
  const Vector2 position = recording.PositionAt(t);
  const Vector2 velocity = recording.VelocityAt(t);
  printf("%.4f %.4f %.4f %.4f %d\n", position.x, position.y, velocity.x, velocity.y, recording.IsFinished(t) ? 1 : 0);
  return fflush(stdout) == 0 ? 0 : 1;
}
