#include "core/LogSystem.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/LogSinkFile.h"
#include "core/SystemMemory.h"

namespace {

const char* const kCategoryNames[32] = {"GAME", "RNDR", "ED  ", "CORE", "FS  ", "RES ",
                                        "SND ", "PLAT", "SCR ", "NET ", "EVNT"};
const char* const kLevelNames[7] = {"ERR", "WRN", "INF", "ERR", "WRN", "INF", "DBG"};

}  // namespace

std::string LogSink::FormatLine(uint32_t mask, uint32_t level, float seconds, const char* text) {
  char line[16896];
  snprintf(line, sizeof line, "[%5ld KB][%10.3f][%s][%s]: %s", static_cast<long>(AvailableMemoryKilobytes()),
           static_cast<double>(seconds), LogSystem::CategoryName(mask), LogSystem::LevelName(level), text);
  return line;
}

LogSystem::LogSystem() : startClock(std::chrono::steady_clock::now()) {
  AddSink(&debuggerSink);
  Log(kLogCore, kLogInfo, "LogSystem: Init...\n");
}

LogSystem::~LogSystem() {
  Log(kLogCore, kLogInfo, "LogSystem: Shutdown...\n");
  RemoveSink(&debuggerSink);
  // Sinks added by others (the file sink) are owned by us: closing them writes "Log closed".
  while (sinkCount > 0) {
    LogSink* sink = sinks[sinkCount - 1];
    RemoveSink(sink);
    delete sink;
  }
}

LogSystem& LogSystem::Instance() {
  static LogSystem instance;
  return instance;
}

const char* LogSystem::CategoryName(uint32_t mask) {
  if (mask == 0) return "????";
  const int bit = __builtin_ctz(mask);
  return kCategoryNames[bit] ? kCategoryNames[bit] : "????";
}

const char* LogSystem::LevelName(uint32_t level) { return level < 7 ? kLevelNames[level] : "DBG"; }

void LogSystem::LogV(uint32_t mask, uint32_t level, const char* format, va_list args) {
  char message[kMessageBufferSize];
  vsnprintf(message, sizeof message, format, args);  // cut to 16383 characters and terminated
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startClock);
  const float seconds = static_cast<float>(elapsed.count() / 1000.0);
  for (uint32_t i = 0; i < sinkCount; ++i) {
    if (sinks[i]->Accepts(mask, level)) sinks[i]->Write(mask, level, seconds, message);
  }
  Hold(mask, level, seconds, message);
}

void LogSystem::Hold(uint32_t mask, uint32_t level, float seconds, const char* text) {
  std::lock_guard<std::mutex> guard(heldLock);
  if (holding && heldLines.size() < kMaxHeldLines) heldLines.push_back({mask, level, seconds, text});
}

void LogSystem::ShowEverythingOnStandardError(bool everything) {
  std::lock_guard<std::mutex> guard(heldLock);
  if (everything && !debuggerSink.showEverything) {
    debuggerSink.showEverything = true;
    for (const HeldLine& line : heldLines)
      if (!LogSinkDebugger::IsWarningOrError(line.level))
        debuggerSink.Write(line.categoryMask, line.level, line.seconds, line.text.c_str());
  }
  debuggerSink.showEverything = everything;
}

void LogSystem::StopHoldingLines() {
  std::lock_guard<std::mutex> guard(heldLock);
  holding = false;
  heldLines.clear();
  heldLines.shrink_to_fit();
}

void LogSystem::Log(uint32_t mask, uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogV(mask, level, format, args);
  va_end(args);
}

bool LogSystem::AddSink(LogSink* sink) {
  if (sinkCount >= kMaxSinks) {
    if (sink != &debuggerSink) delete sink;
    return false;
  }
  sinks[sinkCount++] = sink;
  return true;
}

void LogSystem::RemoveSink(LogSink* sink) {
  for (uint32_t i = 0; i < sinkCount; ++i) {
    if (sinks[i] != sink) continue;
    memmove(&sinks[i], &sinks[i + 1], (sinkCount - i - 1) * sizeof(LogSink*));
    --sinkCount;
    return;
  }
}

void LogSystem::EnableFileLog(uint32_t maxLevel, const char* path) {
  if (fileLogEnabled) return;
  fileLogEnabled = true;
  LogSinkFile* file = new LogSinkFile(maxLevel, path);
  {
    std::lock_guard<std::mutex> guard(heldLock);
    for (const HeldLine& line : heldLines)
      if (file->Accepts(line.categoryMask, line.level))
        file->Write(line.categoryMask, line.level, line.seconds, line.text.c_str());
  }
  AddSink(file);
}

void Log(uint32_t mask, uint32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  LogSystem::Instance().LogV(mask, level, format, args);
  va_end(args);
}
