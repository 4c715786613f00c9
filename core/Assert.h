#pragma once

// Programmer errors. On in debug and test builds, compiled out in release builds.
#ifdef NDEBUG
#define VG_ASSERT(condition) ((void)0)
#else
#include <cstdio>
#include <cstdlib>
#define VG_ASSERT(condition)                                                            \
  do {                                                                                  \
    if (!(condition)) {                                                                 \
      fprintf(stderr, "%s:%d: assertion failed: %s\n", __FILE__, __LINE__, #condition); \
      abort();                                                                          \
    }                                                                                   \
  } while (0)
#endif
