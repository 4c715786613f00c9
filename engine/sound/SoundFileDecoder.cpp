#include "engine/sound/SoundFileDecoder.h"

#include <cstring>

#include "engine/filesystem/FileSystem.h"
#include "engine/sound/OggDecoder.h"
#include "engine/sound/WavDecoder.h"

bool DecodeSoundFile(FileSystem& files, const char* fileName, DecodedSound& sound) {
  sound = DecodedSound();
  if (!fileName) return false;
  const bool wav = strstr(fileName, ".wav") != nullptr;
  if (!wav && !strstr(fileName, ".ogg")) return false;
  std::unique_ptr<File> file = files.Open(fileName);
  if (!file) return false;
  return wav ? DecodeWav(*file, fileName, sound) : DecodeOgg(std::move(file), fileName, sound);
}
