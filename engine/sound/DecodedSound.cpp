#include "engine/sound/DecodedSound.h"

float DecodedSound::DurationSeconds() const {
  const uint32_t bytesPerSecond = frequency * channels * bits / 8;
  return bytesPerSecond ? static_cast<float>(static_cast<double>(ByteCount()) / bytesPerSecond) : 0.0f;
}
