#include "online/RequestSlot.h"

int64_t RequestSlot::PauseSeconds() const {
  if (failures == 0) return 0;
  // Shifted in 64 bits and bounded before the shift, so no count overflows it.
  const uint32_t doublings = failures - 1 < 12 ? failures - 1 : 12;
  const int64_t pause = int64_t{1} << doublings;
  return pause < kMaxPauseSeconds ? pause : kMaxPauseSeconds;
}
