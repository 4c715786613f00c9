// The WAV reader: a decoded sound has a playable format and whole frames of
// an even byte count, never more than the file held.
#include <cstddef>
#include <cstdint>

#include "engine/filesystem/FileMemory.h"
#include "engine/sound/WavDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FileMemory file(data, size);
  DecodedSound sound;
  if (!DecodeWav(file, "fuzz.wav", sound)) {
    VG_FUZZ_CHECK(sound.samples.empty());
    return 0;
  }
  VG_FUZZ_CHECK(sound.channels == 1 || sound.channels == 2);
  VG_FUZZ_CHECK(sound.bits == 8 || sound.bits == 16);
  VG_FUZZ_CHECK(sound.ByteCount() > 0 && sound.ByteCount() <= size);
  VG_FUZZ_CHECK(sound.ByteCount() % sound.FrameBytes() == 0 && sound.ByteCount() % 2 == 0);
  VG_FUZZ_CHECK(sound.DurationSeconds() >= 0.0f);
  return 0;
}
