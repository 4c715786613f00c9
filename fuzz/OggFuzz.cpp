// The whole-file Ogg Vorbis decoder: a decoded sound is 16-bit mono or stereo
// of whole frames within the size cap.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/filesystem/FileMemory.h"
#include "engine/sound/OggDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedSound sound;
  if (!DecodeOgg(std::make_unique<FileMemory>(data, size), "fuzz.ogg", sound)) {
    VG_FUZZ_CHECK(sound.samples.empty());
    return 0;
  }
  VG_FUZZ_CHECK(sound.bits == 16);
  VG_FUZZ_CHECK(sound.channels == 1 || sound.channels == 2);
  VG_FUZZ_CHECK(sound.frequency > 0);
  VG_FUZZ_CHECK(sound.ByteCount() > 0 && sound.ByteCount() <= kMaxDecodedSoundBytes);
  VG_FUZZ_CHECK(sound.ByteCount() % sound.FrameBytes() == 0);
  return 0;
}
