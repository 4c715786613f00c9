#pragma once

#include <string>

#include "tools/soundgen/StereoBuffer.h"

// A 16-bit PCM RIFF WAVE file of one (the two sides mixed) or two channels.
bool WriteWav(const std::string& path, const StereoBuffer& sound, int channels, int rate);
// A stereo Ogg Vorbis file at a quality from -0.1 to 1; the same input always
// gives the same bytes.
bool WriteOgg(const std::string& path, const StereoBuffer& sound, int rate, double quality, unsigned serial);
