#pragma once

#include <cstdint>

// Retry pacing of one kind of server request: a request may start when none
// of its kind is pending and the pause after the latest failure has passed
// (1, 2, 4 ... seconds after the first, second, third failure in a row, at
// most an hour). Times are seconds since the epoch.
class RequestSlot {
 public:
  static constexpr int64_t kMaxPauseSeconds = 3600;

  bool CanStart(int64_t now) const { return !pending && now >= lastFailure + PauseSeconds(); }
  int64_t PauseSeconds() const;
  void Failed(int64_t now) {
    lastFailure = now;
    ++failures;
  }
  void Succeeded() {
    lastFailure = 0;
    failures = 0;
  }
  uint32_t Failures() const { return failures; }

  bool pending = false;

 private:
  int64_t lastFailure = 0;
  uint32_t failures = 0;
};
