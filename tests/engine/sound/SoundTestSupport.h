#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sound files and signals made by the tests themselves.

// 16-bit samples of a sine of frequency Hz at amplitude (0..1), channels interleaved alike.
std::vector<int16_t> SineSamples(double frequency, double amplitude, int rate, int frames, int channels);
// Bytes of the samples, little-endian.
std::string SampleBytes(const std::vector<int16_t>& samples);

// A RIFF WAVE file: the header, then each chunk as given (4-character id, its
// declared size and its bytes; size -1 means the bytes' own size).
struct WavChunk {
  std::string id;
  int64_t size;
  std::string bytes;
};
std::string WavFile(const std::vector<WavChunk>& chunks);
// The 16 bytes of a PCM "fmt " chunk.
std::string FormatBytes(int channels, int rate, int bits);
// A plain WAV of 16-bit samples.
std::string PcmWav(int channels, int rate, const std::vector<int16_t>& samples);

// A stereo Ogg Vorbis file of frames of a sine (0 frames: a stream without samples).
std::string SineOgg(double frequency, double amplitude, int rate, int frames);

// The mono sum of a 16-bit stereo RIFF WAVE file as floats in -2..2 (the wave
// writer's output); empty when it is not such a file.
std::vector<float> ReadStereoWavAsMono(const std::string& path, int* rate = nullptr);

// The best normalised correlation of needle against haystack at offsets from
// first to last (inclusive), and where it was found.
double BestCorrelation(const std::vector<float>& haystack, const std::vector<float>& needle, size_t first, size_t last,
                       size_t* at = nullptr);
