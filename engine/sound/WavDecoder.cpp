#include "engine/sound/WavDecoder.h"

#include <algorithm>
#include <cstring>

#include "core/LogSystem.h"

namespace {

struct ChunkHeader {
  char id[4];
  uint32_t size;
};

uint16_t Read16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }
uint32_t Read32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadExactly(File& file, void* buffer, uint32_t count) {
  return file.Read(buffer, count) == static_cast<int32_t>(count);
}

bool ReadChunkHeader(File& file, ChunkHeader& header) {
  uint8_t bytes[8];
  if (!ReadExactly(file, bytes, 8)) return false;
  memcpy(header.id, bytes, 4);
  header.size = Read32(bytes + 4);
  return true;
}

uint32_t BytesLeft(File& file) {
  const uint32_t size = file.Size(), at = file.Tell();
  return at < size ? size - at : 0;
}

// The first 16 bytes of a "fmt " chunk; the rest of a longer chunk is skipped.
bool ReadFormat(File& file, const ChunkHeader& header, DecodedSound& sound) {
  uint8_t format[16];
  if (header.size < 16 || !ReadExactly(file, format, 16)) return false;
  sound.channels = Read16(format + 2);
  sound.frequency = Read32(format + 4);
  sound.bits = Read16(format + 14);
  file.Seek(file.Tell() + std::min(header.size - 16, BytesLeft(file)));
  return true;
}

bool FormatPlayable(const DecodedSound& sound) {
  return (sound.channels == 1 || sound.channels == 2) && (sound.bits == 8 || sound.bits == 16) && sound.frequency > 0;
}

bool ReadData(File& file, const ChunkHeader& header, DecodedSound& sound) {
  const uint32_t wanted = std::min({header.size, BytesLeft(file), kMaxDecodedSoundBytes});
  sound.samples.resize(wanted);
  const int32_t read = wanted ? file.Read(sound.samples.data(), wanted) : 0;
  const uint32_t unit = std::max<uint32_t>(2, sound.FrameBytes());
  const uint32_t kept = read > 0 ? static_cast<uint32_t>(read) / unit * unit : 0;
  sound.samples.resize(kept);
  return kept > 0;
}

}  // namespace

bool DecodeWav(File& file, const char* name, DecodedSound& sound) {
  sound = DecodedSound();
  uint8_t riff[12];
  if (!ReadExactly(file, riff, 12)) return false;
  bool haveFormat = false;
  ChunkHeader header;
  while (ReadChunkHeader(file, header)) {
    if (memcmp(header.id, "fmt ", 4) == 0) {
      haveFormat = ReadFormat(file, header, sound);
      if (!haveFormat) break;
    } else if (memcmp(header.id, "data", 4) == 0) {
      if (haveFormat && FormatPlayable(sound) && ReadData(file, header, sound)) return true;
      break;
    } else {
      Log(kLogResource, kLogDetailWarning, "Wav: Unknown chunk '%c%c%c%c' (size: %d) in %s\n", header.id[0],
          header.id[1], header.id[2], header.id[3], static_cast<int>(header.size), name ? name : "");
      file.Seek(file.Tell() + std::min(header.size, BytesLeft(file)));
    }
  }
  sound = DecodedSound();
  return false;
}
