// The WAV reader, the whole-file Ogg decoder and the Ogg stream's fill, on
// files the tests make.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/filesystem/FileMemory.h"
#include "engine/sound/OggDecoder.h"
#include "engine/sound/OggStream.h"
#include "engine/sound/WavDecoder.h"
#include "tests/engine/sound/SoundTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

std::unique_ptr<File> MemoryFile(const std::string& bytes) {
  return std::make_unique<FileMemory>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The name given here is the one the decoder puts in its log lines, and the unknown-chunk test
// below compares it word for word.
bool Decode(const std::string& bytes, DecodedSound& sound) {
  FileMemory file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return DecodeWav(file, "test.wav", sound);
}

const std::string kFormat16Stereo = FormatBytes(2, 22050, 16);
// 16-bit stereo takes 4 bytes a frame, so 16 bytes are four frames.
const std::string kFourFrames(16, '\x11');

// One row of the table: the file's bytes, whether decoding succeeds, and how many sample bytes the
// sound holds afterwards, which is 0 for the refused files.
struct WavCase {
  const char* what;
  std::string file;
  bool decodes;
  uint32_t byteCount;
};

}  // namespace

// A chunk size of -1 writes the true length, while another value is written as given, even where
// the bytes do not bear it out. The decoder keeps whole frames only and an even number of bytes: 7
// bytes of 16-bit mono give 6, 18 bytes of 16-bit stereo give 16, and 5 bytes of 8-bit mono give 4
// although each byte is a frame.
TEST(WavDecoder, AcceptsPlainFilesAndRefusesBrokenOnes) {
  const WavCase cases[] = {
      {"plain", WavFile({{"fmt ", -1, kFormat16Stereo}, {"data", -1, kFourFrames}}), true, 16},
      {"odd data size: one byte less",
       WavFile({{"fmt ", -1, FormatBytes(1, 8000, 16)}, {"data", -1, std::string(7, 'a')}}), true, 6},
      {"8-bit mono odd size stays even",
       WavFile({{"fmt ", -1, FormatBytes(1, 8000, 8)}, {"data", -1, std::string(5, 'a')}}), true, 4},
      {"half a stereo frame is dropped", WavFile({{"fmt ", -1, kFormat16Stereo}, {"data", -1, std::string(18, 'a')}}),
       true, 16},
      {"longer fmt chunk: the rest skipped",
       WavFile({{"fmt ", -1, kFormat16Stereo + std::string(2, '\0')}, {"data", -1, kFourFrames}}), true, 16},
      {"data longer than the file: what is there",
       WavFile({{"fmt ", -1, kFormat16Stereo}, {"data", 100000, kFourFrames}}), true, 16},
      {"no fmt before data", WavFile({{"data", -1, kFourFrames}, {"fmt ", -1, kFormat16Stereo}}), false, 0},
      {"fmt shorter than 16 bytes", WavFile({{"fmt ", -1, kFormat16Stereo.substr(0, 14)}, {"data", -1, kFourFrames}}),
       false, 0},
      {"three channels", WavFile({{"fmt ", -1, FormatBytes(3, 22050, 16)}, {"data", -1, kFourFrames}}), false, 0},
      {"24 bits", WavFile({{"fmt ", -1, FormatBytes(2, 22050, 24)}, {"data", -1, kFourFrames}}), false, 0},
      {"no data chunk", WavFile({{"fmt ", -1, kFormat16Stereo}}), false, 0},
      {"empty data chunk", WavFile({{"fmt ", -1, kFormat16Stereo}, {"data", -1, ""}}), false, 0},
      {"unknown chunk running past the end", WavFile({{"fmt ", -1, kFormat16Stereo}, {"junk", 0x7fffffff, "abcd"}}),
       false, 0},
      {"header only", std::string("RIFF\4\0\0\0WAVE"), false, 0},
      {"shorter than a header", std::string("RIFF"), false, 0},
  };
  for (const WavCase& test : cases) {
    // A new sound for each row, so bytes left by an accepted file cannot hide what a refused one
    // leaves.
    DecodedSound sound;
    EXPECT_EQ(Decode(test.file, sound), test.decodes) << test.what;
    EXPECT_EQ(sound.ByteCount(), test.byteCount) << test.what;
  }
}

TEST(WavDecoder, ReadsTheFormatAndLogsOneLineForAnUnknownChunk) {
  LogCapture log;
  DecodedSound sound;
  // The LIST chunk stands between the format and the samples, so the data is found only if the
  // reader steps over exactly its 6 bytes.
  const std::string file =
      WavFile({{"fmt ", -1, kFormat16Stereo}, {"LIST", -1, std::string(6, 'x')}, {"data", -1, kFourFrames}});
  ASSERT_TRUE(Decode(file, sound));
  EXPECT_EQ(sound.channels, 2u);
  EXPECT_EQ(sound.bits, 16u);
  EXPECT_EQ(sound.frequency, 22050u);
  EXPECT_EQ(sound.Frames(), 4u);
  EXPECT_EQ(log.Count("Wav: Unknown chunk 'LIST' (size: 6) in test.wav\n"), 1);
}

TEST(DecodedSound, DurationIsBytesOverTheByteRateAndZeroForAnUnknownFormat) {
  DecodedSound sound;
  sound.channels = 2;
  sound.bits = 16;
  sound.frequency = 22050;
  // 22050 frames a second times 2 channels times 2 bytes is 88200 bytes, exactly one second.
  sound.samples.resize(88200);
  EXPECT_FLOAT_EQ(sound.DurationSeconds(), 1.0f);
  // A frequency of zero makes the byte rate zero, and the duration must then be 0 instead of the
  // result of a division by zero.
  sound.frequency = 0;
  EXPECT_EQ(sound.DurationSeconds(), 0.0f);
}

TEST(OggDecoder, DecodesAWholeFileTo16BitSamples) {
  DecodedSound sound;
  ASSERT_TRUE(DecodeOgg(MemoryFile(SineOgg(441.0, 0.5, 44100, 20000)), "sine.ogg", sound));
  EXPECT_EQ(sound.bits, 16u);
  EXPECT_EQ(sound.channels, 2u);
  EXPECT_EQ(sound.frequency, 44100u);
  EXPECT_EQ(sound.Frames(), 20000u);
  // The same sound is passed again on purpose. It still holds the 80000 bytes of the sine, and a
  // failed decode must empty it.
  EXPECT_FALSE(DecodeOgg(MemoryFile(PcmWav(1, 8000, {1, 2, 3})), "not.ogg", sound));
  EXPECT_EQ(sound.ByteCount(), 0u);
  EXPECT_FALSE(DecodeOgg(nullptr, "missing.ogg", sound));
}

// The fill with loop joins the end of the stream to its start: a sine of a
// whole number of periods goes on across the join as if it never ended.
TEST(OggStream, LoopingFillCrossesTheEndWithoutAGap) {
  constexpr int kFrames = 4400;  // 44 whole periods of 441 Hz at 44.1 kHz
  OggStream stream;
  ASSERT_TRUE(stream.Open(MemoryFile(SineOgg(441.0, 0.5, 44100, kFrames)), "sine.ogg"));
  // Room for three whole passes of 4400 frames and 100 frames more, so one fill crosses the end of
  // the stream three times, at frames 4400, 8800 and 13200.
  std::vector<uint8_t> block(3 * kFrames * 4 + 400);
  const uint32_t filled = stream.Fill(block.data(), static_cast<uint32_t>(block.size()), true);
  ASSERT_EQ(filled, block.size());
  // A frame is 4 bytes, left channel first and low byte first. The cast to int16_t brings back the
  // sign before scaling to the range -1 to 1.
  auto left = [&](size_t i) { return static_cast<int16_t>(block[i * 4] | block[i * 4 + 1] << 8) / 32768.0; };
  // A sine obeys s[n-1] + s[n+1] = 2 cos(w) s[n]; a gap or a jump breaks it.
  // The first samples of the coded stream settle in; the joins come later.
  const double twoCos = 2.0 * std::cos(2.0 * 3.14159265358979 * 441.0 / 44100.0);
  double worst = 0.0;
  for (size_t n = 200; n + 1 < filled / 4; ++n)
    worst = std::max(worst, std::fabs(left(n - 1) + left(n + 1) - twoCos * left(n)));
  // At a join the sine passes zero, where it is steepest: about 0.5 * 0.063 = 0.031 a sample. One
  // sample lost there would already exceed the bound, while the small errors of lossy coding stay
  // below it.
  EXPECT_LT(worst, 0.02);
}

TEST(OggStream, FillWithoutLoopStopsAtTheEnd) {
  OggStream stream;
  ASSERT_TRUE(stream.Open(MemoryFile(SineOgg(441.0, 0.5, 44100, 1000)), "sine.ogg"));
  std::vector<uint8_t> block(16384);
  // The stream has 1000 frames of 4 bytes, so the fill reports 4000 of the 16384 bytes asked for.
  // The next call starts at the end and reports 0.
  EXPECT_EQ(stream.Fill(block.data(), 16384, false), 4000u);
  EXPECT_EQ(stream.Fill(block.data(), 16384, false), 0u);
}

TEST(OggStream, AStreamWithoutSamplesEndsALoopingFill) {
  OggStream stream;
  ASSERT_TRUE(stream.Open(MemoryFile(SineOgg(441.0, 0.5, 44100, 0)), "empty.ogg"));
  std::vector<uint8_t> block(32768);
  // Going back to the start of an empty stream yields nothing new. A looping fill that only
  // stopped at a full block would never return, so it must give up once a pass brings no bytes.
  EXPECT_EQ(stream.Fill(block.data(), 32768, true), 0u);
}

TEST(OggStream, RefusesWhatIsNotOggVorbis) {
  OggStream stream;
  EXPECT_FALSE(stream.Open(MemoryFile("OggS but not really"), "bad.ogg"));
  EXPECT_FALSE(stream.IsOpen());
  std::vector<uint8_t> block(64);
  // A failed Open leaves the stream closed, and Fill on a closed stream returns 0 even when asked
  // to loop.
  EXPECT_EQ(stream.Fill(block.data(), 64, true), 0u);
}
