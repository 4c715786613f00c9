#pragma once

#include <chrono>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/LogCategory.h"
#include "core/LogSinkDebugger.h"

// The process-wide log. Created on first use (during static initialisation),
// destroyed at exit after every service created later. Tests may construct
// their own instance.
class LogSystem {
 public:
  static constexpr uint32_t kMaxSinks = 16;
  static constexpr size_t kMessageBufferSize = 16384;

  LogSystem();
  ~LogSystem();
  LogSystem(const LogSystem&) = delete;
  LogSystem& operator=(const LogSystem&) = delete;

  // The single process instance.
  static LogSystem& Instance();

  void Log(uint32_t categoryMask, uint32_t level, const char* format, ...) __attribute__((format(printf, 4, 5)));
  void LogV(uint32_t categoryMask, uint32_t level, const char* format, va_list args);

  // Takes ownership; a 17th sink is refused (and deleted). Returns whether it was added.
  bool AddSink(LogSink* sink);
  // Unregisters without deleting; nothing happens for an unknown sink.
  void RemoveSink(LogSink* sink);
  // Registers a "log.txt" file sink once per process; later requests are ignored
  // so that two handles never truncate and interleave one file.
  // The file begins with the held lines it accepts.
  void EnableFileLog(uint32_t maxLevel, const char* path = "log.txt");

  // Every line from the log system's creation is also held in memory (the
  // first kMaxHeldLines), so that a log file opened later and a standard
  // error switched to everything still begin with the start-up.
  static constexpr size_t kMaxHeldLines = 8192;
  // Standard error shows every line from now on, after the held lines it
  // skipped so far (everything: --verbose), or only warnings and errors.
  void ShowEverythingOnStandardError(bool everything);
  // Frees the held lines once nothing will ask for them any more.
  void StopHoldingLines();

  uint32_t SinkCount() const { return sinkCount; }
  LogSink* Sink(uint32_t index) const { return index < sinkCount ? sinks[index] : nullptr; }
  LogSinkDebugger* DebuggerSink() { return &debuggerSink; }

  // Four-character name of the lowest set bit; "????" for masks outside bits 0..10.
  static const char* CategoryName(uint32_t categoryMask);
  static const char* LevelName(uint32_t level);

 private:
  LogSink* sinks[kMaxSinks] = {};
  uint32_t sinkCount = 0;
  // Wall time since creation (the C clock() counts CPU time on this platform).
  std::chrono::steady_clock::time_point startClock;
  LogSinkDebugger debuggerSink;
  bool fileLogEnabled = false;

  struct HeldLine {
    uint32_t categoryMask;
    uint32_t level;
    float seconds;
    std::string text;
  };
  void Hold(uint32_t categoryMask, uint32_t level, float seconds, const char* text);
  std::mutex heldLock;  // lines come from the background loader too
  std::vector<HeldLine> heldLines;
  bool holding = true;
};

// Shorthand for LogSystem::Instance().Log(...).
void Log(uint32_t categoryMask, uint32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));
