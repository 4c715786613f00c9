/*
 * Appends the last sample of a failed run to a level's stored deaths and reads the raw bytes back
 * through ReplayArchive, so layout, repair and the size cap are judged by what was really written.
 * The fixture gives each test its own temporary folders. Expected bytes mostly come from Record,
 * which uses the same AppendTo as the code under test, so the literal bytes in the first test are
 * what pins the layout.
 */
#include "game/replay/DeathRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/filesystem/FileSystem.h"
#include "online/ReplayArchive.h"
#include "tests/engine/filesystem/FileSystemTestSupport.h"
#include "tests/game/replay/ReplayBlobFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

class DeathRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("documents/.keep", "");
    fileSystem.Init((folder.Path() + "/documents/").c_str(), (folder.Path() + "/cache/").c_str(),
                    (folder.Path() + "/temp/").c_str());
  }
  // The result of ReadDeaths is ignored: a level without an entry comes back as an empty vector,
  // which the check on level 101 relies on.
  std::vector<uint8_t> Stored(int level) {
    std::vector<uint8_t> bytes;
    ReplayArchive::ReadDeaths(fileSystem, level, bytes);
    return bytes;
  }

  TempFolder folder;
  FileSystem fileSystem;
};

std::vector<uint8_t> Record(int32_t time, int32_t x, int32_t y) {
  std::vector<uint8_t> bytes;
  DeathRecord{time, {x, y}}.AppendTo(bytes);
  return bytes;
}

std::vector<uint8_t> Joined(std::vector<uint8_t> first, const std::vector<uint8_t>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(DeathRecordTest, EachFailureAppendsItsLastSampleLittleEndian) {
  ASSERT_TRUE(AppendDeath(fileSystem, 304, MakeRecording({16, 1250}, {{5, 6}, {-2, 0x01020304}})));
  // 1250 is 0x04E2, so its low byte 0xE2 comes first; -2 is FE FF FF FF in two's complement. The
  // earlier sample at 16 ms leaves no trace.
  EXPECT_EQ(Stored(304), (std::vector<uint8_t>{0xE2, 0x04, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
  ASSERT_TRUE(AppendDeath(fileSystem, 304, MakeRecording({16}, {{7, 8}})));
  EXPECT_EQ(Stored(304), Joined(Record(1250, -2, 0x01020304), Record(16, 7, 8)));
  // Levels keep their own records; a run without samples leaves none.
  EXPECT_FALSE(AppendDeath(fileSystem, 101, RunRecording()));
  EXPECT_TRUE(Stored(101).empty());
}

TEST_F(DeathRecordTest, StrayBytesAreCutToTheLastWholeRecordBeforeAppending) {
  // 12 whole bytes plus 5 stray ones: the 17 must shrink to 12 before the new record goes in, or
  // it would start off a record boundary.
  std::vector<uint8_t> damaged = Joined(Record(100, 1, 2), {9, 9, 9, 9, 9});
  ASSERT_TRUE(ReplayArchive::WriteDeaths(fileSystem, 101, damaged));
  LogCapture log;
  ASSERT_TRUE(AppendDeath(fileSystem, 101, MakeRecording({200}, {{3, 4}})));
  EXPECT_EQ(Stored(101), Joined(Record(100, 1, 2), Record(200, 3, 4)));
  EXPECT_TRUE(log.Contains("Deaths of level 101: 5 stray bytes after the last whole record dropped\n")) << log.All();
}

TEST_F(DeathRecordTest, AFullEntryDropsItsOldestRecord) {
  std::vector<uint8_t> full;
  // The index serves as the time, so the record that was dropped can be told from the first time
  // left.
  for (uint32_t i = 0; i < DeathRecord::kMaxPerLevel; ++i) DeathRecord{static_cast<int32_t>(i), {0, 0}}.AppendTo(full);
  ASSERT_TRUE(ReplayArchive::WriteDeaths(fileSystem, 101, full));
  ASSERT_TRUE(AppendDeath(fileSystem, 101, MakeRecording({99999}, {{1, 1}})));
  const std::vector<uint8_t> stored = Stored(101);
  ASSERT_EQ(stored.size(), full.size());
  // A record is three int32 values, 12 bytes. The record with time 0 is gone, so time 1 now leads.
  EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.begin() + 12), Record(1, 0, 0));
  EXPECT_EQ(std::vector<uint8_t>(stored.end() - 12, stored.end()), Record(99999, 1, 1));
}

}  // namespace
