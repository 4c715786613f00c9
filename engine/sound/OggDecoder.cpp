#include "engine/sound/OggDecoder.h"

#include <algorithm>

#include "core/LogSystem.h"
#include "engine/sound/OggStream.h"

namespace {
constexpr uint32_t kBlockBytes = 16384;
}

bool DecodeOgg(std::unique_ptr<File> file, const char* name, DecodedSound& sound) {
  sound = DecodedSound();
  OggStream stream;
  if (!stream.Open(std::move(file), name)) return false;
  uint8_t block[kBlockBytes];
  while (sound.samples.size() < kMaxDecodedSoundBytes) {
    const uint32_t room = std::min<uint32_t>(kBlockBytes, kMaxDecodedSoundBytes - sound.ByteCount());
    const uint32_t got = stream.Fill(block, room, false);
    if (got == 0) break;
    sound.samples.insert(sound.samples.end(), block, block + got);
  }
  if (sound.samples.size() >= kMaxDecodedSoundBytes)
    Log(kLogSound, kLogDetailWarning, "Ogg: '%s' is cut at %u bytes\n", name ? name : "", kMaxDecodedSoundBytes);
  if (sound.samples.empty()) return false;
  sound.bits = 16;
  sound.channels = stream.Channels();
  sound.frequency = stream.Rate();
  return true;
}
