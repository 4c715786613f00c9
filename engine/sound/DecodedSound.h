#pragma once

#include <cstdint>
#include <vector>

// PCM samples of a whole sound as a decoder produced them: interleaved,
// little-endian, unsigned 8-bit or signed 16-bit.
struct DecodedSound {
  uint32_t bits = 0;
  uint32_t channels = 0;
  uint32_t frequency = 0;
  std::vector<uint8_t> samples;

  uint32_t ByteCount() const { return static_cast<uint32_t>(samples.size()); }
  uint32_t FrameBytes() const { return channels * bits / 8; }
  uint32_t Frames() const { return FrameBytes() ? ByteCount() / FrameBytes() : 0; }
  // byte count / (frequency x channels x bits / 8); 0 when the format is unknown.
  float DurationSeconds() const;
};

// The most bytes one decoded sound may hold (about six minutes of 44.1 kHz
// stereo); larger files are cut there.
constexpr uint32_t kMaxDecodedSoundBytes = 64u << 20;
