#pragma once

#include <cstdint>
#include <vector>

#include "game/replay/ReplayBlob.h"

// Hand-made blobs for the decoder's rules: the payload is given as raw
// delta-coded values, and the header can be made to lie.
struct RawSamples {
  std::vector<int32_t> timeDeltas;
  std::vector<int32_t> pointDeltas;  // dx, dy, dx, dy, ...
};

// The inflated payload bytes of samples (4 x times, then 8 x points).
std::vector<uint8_t> PayloadBytes(const RawSamples& samples);
// A blob with a zlib stream of payload; sizeAdjust is added to the size field.
std::vector<uint8_t> MakeBlob(const std::vector<uint8_t>& payload, int32_t durationMs, uint32_t reserved = 0,
                              int32_t sizeAdjust = 0);
// A recording with the given times (ms) and positions (1/16 units).
RunRecording MakeRecording(const std::vector<int32_t>& times, const std::vector<ReplayPoint>& points);
