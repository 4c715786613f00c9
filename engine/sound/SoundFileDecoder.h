#pragma once

#include "engine/sound/DecodedSound.h"

class FileSystem;

// Decodes a sound file of the data folder by its name: ".wav" files with the
// WAV reader, ".ogg" files whole with the Ogg Vorbis decoder; other names have
// no decoder. False (and no samples) when missing, unknown or undecodable.
bool DecodeSoundFile(FileSystem& files, const char* fileName, DecodedSound& sound);
