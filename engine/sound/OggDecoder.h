#pragma once

#include <memory>

#include "engine/filesystem/File.h"
#include "engine/sound/DecodedSound.h"

// Decodes a whole Ogg Vorbis file to 16-bit samples, in blocks of 16384 bytes,
// up to kMaxDecodedSoundBytes. False (and no samples) when the file is not a
// playable Ogg Vorbis stream or yields no samples. name is for log lines.
bool DecodeOgg(std::unique_ptr<File> file, const char* name, DecodedSound& sound);
