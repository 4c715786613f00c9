/*
 * Makes the sound files the tests feed to the decoders and measures what comes back. Samples are
 * turned into bytes, wrapped in chunks and joined into a WAV in memory, and the chunk sizes may be
 * false so that broken files come from the same path. Ogg streams go through the sound writer and
 * a temporary folder instead. For the way back, a recorded stereo WAV is read into one channel of
 * floats, which can then be searched for a known piece of sound.
 */
#include "tests/engine/sound/SoundTestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>

#include "tests/engine/filesystem/FileSystemTestSupport.h"
#include "tools/soundgen/SoundFileWriter.h"

namespace {

// Writes the low byte first, as WAV wants it, whatever the byte order of the machine. Bits above
// the lowest 16 are dropped.
void Put16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value & 0xff));
  out.push_back(static_cast<char>((value >> 8) & 0xff));
}
void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xffff);
  Put16(out, value >> 16);
}

}  // namespace

// The amplitude must lie within -1 to 1: scaled by 32767, a larger one would not fit into 16 bits.
// Each channel gets the same value, interleaved frame by frame.
std::vector<int16_t> SineSamples(double frequency, double amplitude, int rate, int frames, int channels) {
  std::vector<int16_t> samples;
  for (int n = 0; n < frames; ++n) {
    const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * n / rate);
    for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
  }
  return samples;
}

std::string SampleBytes(const std::vector<int16_t>& samples) {
  std::string bytes;
  // Going through uint16_t keeps the bit pattern of negative samples: -1 becomes the bytes ff ff.
  for (const int16_t sample : samples) Put16(bytes, static_cast<uint16_t>(sample));
  return bytes;
}

// Chunks are written in the order given and with no pad byte after an odd length, so a test
// decides exactly which bytes the reader meets.
std::string WavFile(const std::vector<WavChunk>& chunks) {
  std::string body = "WAVE";
  for (const WavChunk& chunk : chunks) {
    body += chunk.id;
    // A negative size stands for the true length. Any other value is written as it is, which lets
    // a chunk claim 100000 bytes and bring 16.
    Put32(body, static_cast<uint32_t>(chunk.size < 0 ? static_cast<int64_t>(chunk.bytes.size()) : chunk.size));
    body += chunk.bytes;
  }
  std::string file = "RIFF";
  // The RIFF size counts what follows it, so "WAVE" is included and the first 8 bytes are not.
  Put32(file, static_cast<uint32_t>(body.size()));
  return file + body;
}

std::string FormatBytes(int channels, int rate, int bits) {
  std::string bytes;
  // Format tag 1 is plain PCM. The fields after it are channels, sample rate, bytes a second,
  // bytes a frame and bits a sample; 16-bit stereo at 22050 Hz gives 88200 and 4 for the two byte
  // counts.
  Put16(bytes, 1);
  Put16(bytes, static_cast<uint32_t>(channels));
  Put32(bytes, static_cast<uint32_t>(rate));
  Put32(bytes, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(bytes, static_cast<uint32_t>(channels * bits / 8));
  Put16(bytes, static_cast<uint32_t>(bits));
  return bytes;
}

std::string PcmWav(int channels, int rate, const std::vector<int16_t>& samples) {
  return WavFile({{"fmt ", -1, FormatBytes(channels, rate, 16)}, {"data", -1, SampleBytes(samples)}});
}

std::string SineOgg(double frequency, double amplitude, int rate, int frames) {
  StereoBuffer sound(static_cast<size_t>(frames), false);
  for (int n = 0; n < frames; ++n)
    sound.left[static_cast<size_t>(n)] = sound.right[static_cast<size_t>(n)] =
        static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequency * n / rate));
  TempFolder folder;
  const std::string path = folder.Path() + "/sine.ogg";
  // If writing fails the result is an empty string, which shows up in the test as a stream that
  // does not open.
  if (!WriteOgg(path, sound, rate, 0.5, 1)) return {};
  return ReadWholeFile(path);
}

std::vector<float> ReadStereoWavAsMono(const std::string& path, int* rate) {
  const std::string file = ReadWholeFile(path);
  std::vector<float> mono;
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0) return mono;
  auto read32 = [&](size_t at) {
    uint32_t value = 0;
    // Copied with memcpy because a chunk may start at any offset. The value comes out right on a
    // little-endian machine, as the file stores the low byte first.
    memcpy(&value, file.data() + at, 4);
    return value;
  };
  size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::string id = file.substr(at, 4);
    const uint32_t size = read32(at + 4);
    at += 8;
    // The rate stands 4 bytes into the format chunk, after the tag and the channel count. It is
    // passed on only if the caller gave a place for it and the chunk comes before the data.
    if (id == "fmt " && rate) *rate = static_cast<int>(read32(at + 4));
    if (id == "data") {
      // The writer may not know its length until it closes: take what is there.
      const size_t bytes = std::min<size_t>(size, file.size() - at) / 4 * 4;
      for (size_t i = 0; i < bytes; i += 4) {
        int16_t left = 0, right = 0;
        memcpy(&left, file.data() + at + i, 2);
        memcpy(&right, file.data() + at + i + 2, 2);
        // The two sides are added, not averaged: 8192 on both gives 0.5, and a result can go
        // beyond 1.
        mono.push_back((left + right) / 32768.0f);
      }
      return mono;
    }
    at += size;
  }
  return mono;
}

// Slides the needle over the haystack and compares shapes, not loudness: dividing by both energies
// gives 1 for an exact copy at any positive volume. The offset last is included, but the search
// ends earlier where the needle no longer fits. The time taken grows with the number of offsets
// times the needle's length.
double BestCorrelation(const std::vector<float>& haystack, const std::vector<float>& needle, size_t first, size_t last,
                       size_t* at) {
  double needleEnergy = 0.0;
  for (const float value : needle) needleEnergy += static_cast<double>(value) * value;
  double best = 0.0;
  for (size_t offset = first; offset <= last && offset + needle.size() <= haystack.size(); ++offset) {
    double product = 0.0, energy = 0.0;
    for (size_t i = 0; i < needle.size(); ++i) {
      product += static_cast<double>(haystack[offset + i]) * needle[i];
      energy += static_cast<double>(haystack[offset + i]) * haystack[offset + i];
    }
    // A silent stretch or a silent needle has no energy to divide by and counts as 0.
    const double correlation = energy > 0.0 && needleEnergy > 0.0 ? product / std::sqrt(energy * needleEnergy) : 0.0;
    // Only a strictly better match replaces the best, so the earliest of equal ones wins. If
    // nothing correlates positively the result is 0 and at is left untouched.
    if (correlation > best) {
      best = correlation;
      if (at) *at = offset;
    }
  }
  return best;
}
