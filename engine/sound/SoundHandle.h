#pragma once

#include <cstdint>

// A started sound as callers hold it: the instance slot and the generation the
// slot had when the sound started. Once the sound is released (by its owner or
// by auto-release) the slot's generation moves on, so a kept handle no longer
// reaches the slot, even after a later sound reuses it.
struct SoundHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no sound

  explicit operator bool() const { return generation != 0; }
};
