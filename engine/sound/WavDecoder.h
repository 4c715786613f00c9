#pragma once

#include "engine/filesystem/File.h"
#include "engine/sound/DecodedSound.h"

// Reads a little-endian RIFF WAVE file of PCM samples. Chunks other than "fmt "
// and "data" are logged and skipped. The sound is accepted only with a "fmt "
// chunk of at least 16 bytes before "data", 1 or 2 channels and 8 or 16 bits;
// the data are cut to what the file still holds, to whole frames of an even
// byte count and to kMaxDecodedSoundBytes. False (and no samples) otherwise.
// name is only used in log lines.
bool DecodeWav(File& file, const char* name, DecodedSound& sound);
