#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/LogSystem.h"

// Harnesses call this from LLVMFuzzerInitialize: log lines about bad input
// would otherwise fill the fuzzer's output and slow it down.
inline void FuzzSilenceLog() { LogSystem::Instance().RemoveSink(LogSystem::Instance().DebuggerSink()); }

// Stops the fuzzer, naming the property of the harness that failed.
#define VG_FUZZ_CHECK(condition)                              \
  do {                                                        \
    if (!(condition)) {                                       \
      fprintf(stderr, "fuzz check failed: %s\n", #condition); \
      abort();                                                \
    }                                                         \
  } while (0)

// Stops the fuzzer with both texts when a property of the harness fails.
inline void FuzzCheckEqual(const std::string& expected, const std::string& actual, const char* what) {
  if (expected == actual) return;
  fprintf(stderr, "%s differ:\n--- expected (%zu bytes)\n%s\n--- actual (%zu bytes)\n%s\n", what, expected.size(),
          expected.c_str(), actual.size(), actual.c_str());
  abort();
}
