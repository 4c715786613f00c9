/*
 * Checks the replay encoder and decoder against each other and against hand-made bytes. A long run
 * goes through both, a direct inflate pins the payload layout, and two tables pin what the decoder
 * refuses and what it still accepts. The hand-made blobs carry zeroed digests, which the decoder
 * does not check, so each refused blob reaches the rule it is meant to break.
 */
#include "game/replay/ReplayBlob.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/game/replay/ReplayBlobFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr int32_t kLimit = RunRecording::kPositionLimit;

// Ten minutes at 60 frames a second along a widening spiral through both signs,
// with a jump to the clamped edge and back (the largest deltas a recording holds).
RunRecording LongRun() {
  RunRecording recording;
  for (int frame = 1; frame <= 36000; ++frame) {
    const double t = frame / 60.0;
    float x = static_cast<float>(std::cos(t) * t * 40.0);
    float y = static_cast<float>(std::sin(t * 1.3) * t * 25.0);
    // x is clamped to the positive limit here and y to the negative one a frame later, while the
    // other coordinate stays on the spiral. The next frames jump back, which gives large deltas in
    // both directions.
    if (frame == 18000) x = 1e12f;
    if (frame == 18001) y = -1e12f;
    recording.AddSample(t, x, y);
  }
  return recording;
}

Sha1Digest LevelDigest() { return Sha1("level_0101 bytes", 16); }

TEST(ReplayBlobTest, LongRunRoundTripsWithItsHeader) {
  const RunRecording recorded = LongRun();
  ASSERT_GT(recorded.SampleCount(), 30000u);
  ReplayBlob blob;
  ASSERT_TRUE(EncodeReplay(recorded, LevelDigest(), blob));

  ReplayHeader header;
  ASSERT_TRUE(ReadReplayHeader(blob.bytes.data(), blob.bytes.size(), header));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header.magic), 4), "VG01");
  EXPECT_EQ(header.version, 0x00010001u);
  EXPECT_EQ(header.size, blob.bytes.size());
  EXPECT_EQ(header.reserved, 0u);
  EXPECT_EQ(header.durationMs, recorded.LastTime());
  EXPECT_EQ(header.levelDigest, LevelDigest());
  // The digest covers the compressed bytes, not the samples. They start at 60: five 4-byte fields
  // and two 20-byte SHA-1 digests come before them.
  EXPECT_EQ(header.payloadDigest, Sha1(blob.bytes.data() + 60, blob.bytes.size() - 60));

  RunRecording decoded;
  // The label is not part of the blob, so decoding must leave the one set here.
  decoded.SetLabel("YOUR\nBEST");
  ASSERT_TRUE(DecodeReplay(blob.bytes, decoded));
  EXPECT_EQ(decoded.Label(), "YOUR\nBEST");
  ASSERT_EQ(decoded.SampleCount(), recorded.SampleCount());
  for (uint32_t i = 0; i < recorded.SampleCount(); ++i) {
    // Times and points are integers, so the round trip has to be exact, without a tolerance.
    ASSERT_EQ(decoded.TimeAt(i), recorded.TimeAt(i)) << "sample " << i;
    ASSERT_EQ(decoded.PointAt(i), recorded.PointAt(i)) << "sample " << i;
  }
  EXPECT_EQ(decoded.PositionAt(600.0), recorded.PositionAt(600.0));
}

TEST(ReplayBlobTest, EncoderWritesDeltaCodedTimesThenPairsAsOneZlibStream) {
  const RunRecording recording = MakeRecording({16, 40, 1000}, {{-5, 7}, {20, 7}, {-kLimit, kLimit}});
  ReplayBlob blob;
  ASSERT_TRUE(EncodeReplay(recording, LevelDigest(), blob));
  // Three samples of 12 bytes each: one time and two coordinates.
  std::vector<uint8_t> payload(36);
  uLongf inflatedSize = payload.size();
  ASSERT_EQ(uncompress(payload.data(), &inflatedSize, blob.bytes.data() + 60, blob.bytes.size() - 60), Z_OK);
  EXPECT_EQ(inflatedSize, 36u);
  // Each value is the difference to the previous sample, the first one to zero: times 16, 40, 1000
  // become 16, 24, 960, and x -5, 20, -kLimit becomes -5, 25, -kLimit - 20.
  EXPECT_EQ(payload, PayloadBytes({{16, 24, 960}, {-5, 7, 25, 0, -kLimit - 20, kLimit - 7}}));
}

TEST(ReplayBlobTest, EmptyRecordingIsNotEncoded) {
  LogCapture log;
  ReplayBlob blob;
  // Old content shows that a failed encode empties the output instead of leaving a stale blob.
  blob.bytes = {1, 2, 3};
  EXPECT_FALSE(EncodeReplay(RunRecording(), LevelDigest(), blob));
  EXPECT_TRUE(blob.bytes.empty());
  EXPECT_TRUE(log.Contains("EncodeReplay: the recording has no samples\n"));
}

// Decodes to the times 16, 32, 48 and the points (0, 0), (16, -16), (32, 0).
std::vector<uint8_t> ThreeSamplePayload() { return PayloadBytes({{16, 16, 16}, {0, 0, 16, -16, 16, 16}}); }

// The blob cut (or padded) to size bytes, its size field telling the new length.
std::vector<uint8_t> WithSize(std::vector<uint8_t> blob, size_t size) {
  // The size field at offset 8 is rewritten, or the blob would be refused for its size before the
  // payload is looked at.
  blob.resize(size);
  for (int i = 0; i < 4; ++i) blob[8 + i] = static_cast<uint8_t>(size >> (8 * i));
  return blob;
}

std::vector<uint8_t> Corrupted(std::vector<uint8_t> blob, size_t at) {
  // Flipping every bit makes sure the byte changes, whatever it was.
  blob[at] ^= 0xFF;
  return blob;
}

struct HostileCase {
  const char* name;
  std::vector<uint8_t> blob;
  const char* reason;
};

TEST(ReplayBlobTest, HostileBlobsAreRejectedAndLeaveTheRecording) {
  const std::vector<uint8_t> good = MakeBlob(ThreeSamplePayload(), 48);
  // Cutting 4 bytes off this blob removes the zlib checksum at the end of the stream. The long
  // duration keeps the size rule from refusing it first.
  const std::vector<uint8_t> repetitive = MakeBlob(std::vector<uint8_t>(4000, 7), 9999);
  // Each case names the rule expected to refuse it, so the order of the decoder's checks counts
  // too. With 32 ms, five samples are one too many; the next test accepts four. Twice 0x7FFFFFF0
  // would wrap to -32 in 32 bits and look like a decreasing time, so the sum has to be made in a
  // wider type to report the range instead.
  const HostileCase cases[] = {
      {"no bytes", {}, "shorter than the header"},
      {"59 bytes", std::vector<uint8_t>(59, 0), "shorter than the header"},
      {"header without payload", WithSize(good, 60), "payload is no complete zlib stream"},
      {"size field one byte more", MakeBlob(ThreeSamplePayload(), 48, 0, 1), "size field differs from the length"},
      {"size field one byte less", MakeBlob(ThreeSamplePayload(), 48, 0, -1), "size field differs from the length"},
      {"reserved field not a multiple of 12", MakeBlob(ThreeSamplePayload(), 48, 5),
       "reserved field is no multiple of 12"},
      {"zlib stream without its end", WithSize(repetitive, repetitive.size() - 4),
       "payload is no complete zlib stream"},
      {"garbage instead of zlib", Corrupted(good, 60), "payload is no complete zlib stream"},
      {"empty payload", MakeBlob({}, 48), "payload is no whole number of samples"},
      {"13-byte payload", MakeBlob(std::vector<uint8_t>(13, 0), 48), "payload is no whole number of samples"},
      {"inflate bomb past 8 MiB", MakeBlob(std::vector<uint8_t>(9u << 20, 0), INT_MAX),
       "payload larger than its duration allows"},
      {"payload longer than a short duration allows", MakeBlob(std::vector<uint8_t>(1u << 20, 0), 160),
       "payload larger than its duration allows"},
      {"one sample more than the duration allows",
       MakeBlob(PayloadBytes({{0, 1, 1, 1, 1}, std::vector<int32_t>(10)}), 32),
       "payload larger than its duration allows"},
      {"negative duration", MakeBlob(ThreeSamplePayload(), -48), "payload larger than its duration allows"},
      {"first time negative", MakeBlob(PayloadBytes({{-1, 16}, {0, 0, 0, 0}}), 48), "times do not increase"},
      {"equal times", MakeBlob(PayloadBytes({{16, 0}, {0, 0, 16, 16}}), 48), "times do not increase"},
      {"decreasing times", MakeBlob(PayloadBytes({{32, -5}, {0, 0, 16, 16}}), 48), "times do not increase"},
      {"time sums overflowing int32", MakeBlob(PayloadBytes({{0x7FFFFFF0, 0x7FFFFFF0}, {0, 0, 0, 0}}), INT_MAX),
       "time beyond the int32 range"},
      {"position sums overflowing int32", MakeBlob(PayloadBytes({{16, 16}, {kLimit, 0, INT_MAX, 0}}), 48),
       "position beyond the limit"},
      {"position just beyond the limit", MakeBlob(PayloadBytes({{16}, {0, -kLimit - 1}}), 48),
       "position beyond the limit"},
  };
  for (const HostileCase& c : cases) {
    LogCapture log;
    // The one sample put in beforehand must still be there after the refusal.
    RunRecording recording = MakeRecording({16}, {{1, 2}});
    EXPECT_FALSE(DecodeReplay(c.blob, recording)) << c.name;
    EXPECT_EQ(recording.SampleCount(), 1u) << c.name;
    const std::string line =
        "DecodeReplay: blob of " + std::to_string(c.blob.size()) + " bytes rejected: " + c.reason + "\n";
    EXPECT_TRUE(log.Contains(line)) << c.name << ": " << log.All();
  }
}

TEST(ReplayBlobTest, BlobsAtTheLimitsAreAccepted) {
  // The limit holds for positions, not for deltas: going from kLimit to -kLimit takes a delta of
  // -2 * kLimit and is allowed. In the third case the flipped byte 0 belongs to the magic and byte
  // 45 to the digests. In the last, INT_MAX - 1 plus 1 just reaches the largest time.
  const struct {
    const char* name;
    std::vector<uint8_t> blob;
    std::vector<int32_t> times;
    ReplayPoint last;
  } cases[] = {
      {"first time 0, deltas of 1, as many samples as the duration allows",
       MakeBlob(PayloadBytes({{0, 1, 1, 1}, std::vector<int32_t>(8)}), 32),
       {0, 1, 2, 3},
       {0, 0}},
      {"positions at the limit",
       MakeBlob(PayloadBytes({{16, 16}, {kLimit, -kLimit, -2 * kLimit, 2 * kLimit}}), 32),
       {16, 32},
       {-kLimit, kLimit}},
      {"reserved field a multiple of 12, magic and digests ignored",
       Corrupted(Corrupted(MakeBlob(ThreeSamplePayload(), 48, 24), 0), 45),
       {16, 32, 48},
       {32, 0}},
      {"the largest time",
       MakeBlob(PayloadBytes({{INT_MAX - 1, 1}, {0, 0, 0, 0}}), INT_MAX),
       {INT_MAX - 1, INT_MAX},
       {0, 0}},
  };
  for (const auto& c : cases) {
    RunRecording recording;
    ASSERT_TRUE(DecodeReplay(c.blob, recording)) << c.name;
    ASSERT_EQ(recording.SampleCount(), c.times.size()) << c.name;
    for (uint32_t i = 0; i < c.times.size(); ++i) EXPECT_EQ(recording.TimeAt(i), c.times[i]) << c.name;
    EXPECT_EQ(recording.LastPoint(), c.last) << c.name;
  }
}

}  // namespace
