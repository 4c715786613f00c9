#pragma once

#include "core/LogSink.h"

// The always-present sink; on this platform the debugger output is standard
// error. It accepts every line, but standard error shows only the warnings and
// errors (both tiers) unless everything was asked for (--verbose).
class LogSinkDebugger : public LogSink {
 public:
  LogSinkDebugger() : LogSink(0xFFFFFFFFu, 0xFFFFFFFFu) {}
  void Write(uint32_t categoryMask, uint32_t level, float seconds, const char* text) override;

  static bool IsWarningOrError(uint32_t level);
  // Whether standard error shows a line of this level.
  bool Shows(uint32_t level) const { return showEverything || IsWarningOrError(level); }

  bool showEverything = false;
};
