#pragma once

#include <cstdint>

#include "core/Vector2.h"

// One live particle of an emitter. The records lie 48 bytes apart: drawing walks
// the array with that stride.
struct Particle {
  Vector2 position;           // in the emitter's space (world space unless it is local-space)
  Vector2 velocity;           // units per second
  float rotation = 0.0f;      // radians
  float size = 0.0f;          // current edge length, recomputed each step
  float age = 0.0f;           // 0 at birth, 1 (or more) is dead
  uint32_t color = 0;         // current colour, packed R in the lowest byte
  float ageRate = 0.0f;       // 1 / lifetime in seconds
  float baseSize = 0.0f;      // size before the size-over-life factor
  float rotationRate = 0.0f;  // radians per second
  uint8_t frame = 0;          // sprite-sheet cell
  uint8_t unused[3] = {};
};

static_assert(sizeof(Particle) == 48, "particle records are 48 bytes apart");
