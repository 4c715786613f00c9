#include "core/LogSinkDebugger.h"

#include <cstdio>

#include "core/LogCategory.h"

bool LogSinkDebugger::IsWarningOrError(uint32_t level) {
  return level == kLogError || level == kLogWarning || level == kLogDetailError || level == kLogDetailWarning;
}

void LogSinkDebugger::Write(uint32_t mask, uint32_t level, float seconds, const char* text) {
  if (!Shows(level)) return;
  const std::string line = FormatLine(mask, level, seconds, text);
  fwrite(line.data(), 1, line.size(), stderr);
}
