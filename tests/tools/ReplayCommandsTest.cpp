#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Digest.h"
#include "engine/filesystem/FileSystem.h"
#include "game/replay/ReplayBlob.h"
#include "tests/tools/VgtoolRunner.h"

namespace {

const char kSamples[] = "16 0 0\n33 -40 8\n50 -96 40\n2000 268435456 -268435456\n2017 0 0\n";
const char kLevel[] = "\"level_0101\" { }\n";

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string DumpOf(const RunRecording& recording, int32_t duration) {
  std::string dump =
      "samples " + std::to_string(recording.SampleCount()) + " duration " + std::to_string(duration) + "\n";
  for (uint32_t i = 0; i < recording.SampleCount(); ++i)
    dump += std::to_string(recording.TimeAt(i)) + " " + std::to_string(recording.PointAt(i).x) + " " +
            std::to_string(recording.PointAt(i).y) + "\n";
  return dump;
}

std::string EncodeWithVgtool(const std::string& samples, const std::string& name) {
  const std::string out = WriteTempFile(name, "");
  const VgtoolResult result = RunVgtool("replay-encode " + WriteTempFile(name + ".txt", samples) + " " +
                                        WriteTempFile("level_0101.dat", kLevel) + " " + out);
  EXPECT_EQ(result.exitCode, 0) << samples;
  return out;
}

}  // namespace

TEST(ReplayCommandsTest, EncodedBlobDecodesInTheGameAndDumpsBackToItsLines) {
  const std::string blobPath = EncodeWithVgtool(kSamples, "run.blob");
  const std::vector<uint8_t> bytes = ReadBytes(blobPath);
  RunRecording decoded;
  ASSERT_TRUE(DecodeReplay(bytes, decoded));
  EXPECT_EQ(DumpOf(decoded, 2017), std::string("samples 5 duration 2017\n") + kSamples);
  ReplayHeader header;
  ASSERT_TRUE(ReadReplayHeader(bytes.data(), bytes.size(), header));
  EXPECT_EQ(header.levelDigest, Sha1(kLevel, sizeof kLevel - 1));

  VgtoolResult dump = RunVgtool("replay-dump " + blobPath);
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_EQ(dump.output, std::string("samples 5 duration 2017\n") + kSamples);

  // A blob the game wrote, read from its archive entry.
  RunRecording recorded;
  for (int frame = 1; frame < 300; ++frame) recorded.AddSample(frame / 60.0, frame * 1.7f, -frame * 0.3f);
  ReplayBlob blob;
  ASSERT_TRUE(EncodeReplay(recorded, Sha1(kLevel, sizeof kLevel - 1), blob));
  const std::string archive = WriteTempFile("replays.dat", "");
  std::remove(archive.c_str());
  FileSystem fileSystem;
  ASSERT_TRUE(fileSystem.WriteToArchive(FolderNone, archive.c_str(), "0101", blob.bytes, false));
  dump = RunVgtool("replay-dump " + archive + ":0101");
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_EQ(dump.output, DumpOf(recorded, recorded.LastTime()));
  EXPECT_EQ(RunVgtool("replay-dump " + archive + ":0102").exitCode, 1);
}

TEST(ReplayCommandsTest, EncodeRefusesMalformedLinesAndTimes) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"16 0\n", "a.txt:1: expected \"t x y\""},
      {"16 0 0 0\n", "a.txt:1: expected \"t x y\""},
      {"16 0 0\n32 x 0\n", "a.txt:2: expected \"t x y\""},
      {"16 0 4294967296\n", "a.txt:1: expected \"t x y\""},
      {"16 0 0\n16 1 1\n", "a.txt:2: times must increase"},
      {"16 0 0\n32 1 1\n20 2 2\n", "a.txt:3: times must increase"},
      {"-16 0 0\n", "a.txt:1: the first time is negative"},
      {"16 268435457 0\n", "a.txt:1: position beyond"},
      {"\n\n", "a.txt: no samples"},
      {"0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n", "a.txt: more samples than the run's duration allows"},
  };
  for (const auto& c : cases) {
    const std::string out = WriteTempFile("refused.blob", "");
    std::remove(out.c_str());
    const VgtoolResult result = RunVgtool("replay-encode " + WriteTempFile("a.txt", c.text) + " " +
                                          WriteTempFile("level.dat", kLevel) + " " + out + " 2>&1");
    EXPECT_EQ(result.exitCode, 1) << c.text;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.text << result.output;
    EXPECT_FALSE(std::ifstream(out).good()) << c.text;
  }
}

TEST(ReplayCommandsTest, ReplayAtPrintsPositionVelocityAndTheEnd) {
  const std::string blobPath = EncodeWithVgtool("16 0 0\n32 16 -16\n48 160 320\n", "at.blob");
  const struct {
    const char* t;
    const char* line;
  } cases[] = {
      {"0.04", "5.5000 9.5000 312.5000 625.0000 0\n"},
      {"0.048", "10.0000 20.0000 312.5000 625.0000 0\n"},
      {"0.049", "10.0000 20.0000 312.5000 625.0000 1\n"},
      {"0", "-1.0000 1.0000 62.5000 -62.5000 0\n"},
  };
  for (const auto& c : cases) {
    const VgtoolResult result = RunVgtool("replay-at " + blobPath + " " + c.t);
    EXPECT_EQ(result.exitCode, 0) << c.t;
    EXPECT_EQ(result.output, c.line) << c.t;
  }
  const VgtoolResult rejected = RunVgtool("replay-at " + WriteTempFile("junk.blob", std::string(64, 'x')) + " 1");
  EXPECT_EQ(rejected.exitCode, 1);
  EXPECT_EQ(rejected.output, "rejected\n");
  EXPECT_EQ(RunVgtool("replay-dump " + WriteTempFile("short.blob", "VG01")).output, "rejected\n");
}
