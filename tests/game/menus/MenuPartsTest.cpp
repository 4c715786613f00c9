// The menu's pieces without a game: the swipe judge, the board rows read from
// a cached board, the statistics texts and the world progression.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "game/menus/ScoreBoardRows.h"
#include "game/menus/ScoresStatistics.h"
#include "game/menus/SwipeRecognizer.h"
#include "game/menus/WorldProgress.h"
#include "game/play/LevelStats.h"
#include "online/KeyValueStore.h"

namespace {

// Feeds a whole stroke to a new recognizer: the first point to Begin, the last to Finish and those
// between to Add. The list must not be empty. With two points the loop does not run, and i + 1 <
// size() avoids size() - 1, which would wrap around at zero.
SwipeRecognizer::Direction Stroke(const std::vector<Vector2>& points) {
  SwipeRecognizer swipe;
  swipe.Begin(points.front());
  for (size_t i = 1; i + 1 < points.size(); ++i) swipe.Add(points[i]);
  return swipe.Finish(points.back());
}

TEST(SwipeRecognizerTest, JudgesLengthStraightnessAndDirection) {
  // The rows lie on both sides of each limit. A length of 0.6 counts, while 0.2 is too short and
  // 1.3 too long. An angle of 20 degrees counts (atan(0.171 / 0.47)), 45 does not. A middle point
  // 0.02 off the chord counts, 0.2 does not. y grows upwards, so a stroke from -0.3 to 0.3 is up.
  const struct {
    const char* what;
    std::vector<Vector2> points;
    SwipeRecognizer::Direction expected;
  } cases[] = {
      {"right", {{-0.3f, 0.0f}, {0.0f, 0.02f}, {0.3f, 0.0f}}, SwipeRecognizer::kRight},
      {"left", {{0.3f, 0.1f}, {-0.3f, 0.1f}}, SwipeRecognizer::kLeft},
      {"up", {{0.0f, -0.3f}, {0.0f, 0.3f}}, SwipeRecognizer::kUp},
      {"down", {{0.0f, 0.3f}, {0.0f, -0.3f}}, SwipeRecognizer::kDown},
      {"20 degrees off the axis", {{0.0f, 0.0f}, {0.47f, 0.171f}}, SwipeRecognizer::kRight},
      {"diagonal", {{0.0f, 0.0f}, {0.4f, 0.4f}}, SwipeRecognizer::kNone},
      {"0.2 long", {{0.0f, 0.0f}, {0.2f, 0.0f}}, SwipeRecognizer::kNone},
      {"1.3 long", {{-0.65f, 0.0f}, {0.65f, 0.0f}}, SwipeRecognizer::kNone},
      {"bends 0.2 from its chord", {{-0.3f, 0.0f}, {0.0f, 0.2f}, {0.3f, 0.0f}}, SwipeRecognizer::kNone},
      {"a tap", {{0.1f, 0.1f}, {0.1f, 0.1f}}, SwipeRecognizer::kNone},
  };
  for (const auto& entry : cases) EXPECT_EQ(Stroke(entry.points), entry.expected) << entry.what;
}

TEST(SwipeRecognizerTest, KeepsEveryPointOfALongStroke) {
  // Far more points than a fixed buffer would hold; the last ones bend away.
  std::vector<Vector2> points;
  for (int i = 0; i <= 1000; ++i) points.push_back({-0.3f + 0.0006f * i, 0.0f});
  EXPECT_EQ(Stroke(points), SwipeRecognizer::kRight);
  // This goes in just before the end, so start, end and chord stay the same and only this point
  // lies 0.3 off. A recognizer that dropped late points would still answer kRight.
  points.insert(points.end() - 1, Vector2{0.3f, 0.3f});
  EXPECT_EQ(Stroke(points), SwipeRecognizer::kNone);
}

// A board as the cache store holds it, from JSON.
CKeyValues* Board(const std::string& json) {
  // The caller owns the result and releases it with CKeyValues::Destroy.
  CKeyValues* board = CKeyValues::ParseJson(json.c_str(), json.size());
  EXPECT_NE(board, nullptr) << json;
  return board;
}

TEST(ScoreBoardRowsTest, SkipsEntriesWithoutAValidIdOrIntegerTimes) {
  // Three of the ten entries are kept: first, me and nameless. The others have a uid that is a
  // number, malformed, empty or missing, a time that is text or 0, or a ts that is text. Leaving
  // ts out is no reason to skip an entry, as me shows.
  CKeyValues* board = Board(R"({"timestamp": 9, "scores": [
      {"uid": "first", "name": "%n%s%x", "time": 9000, "ts": 77},
      {"uid": 12345, "name": "number id", "time": 9100},
      {"uid": "bad id!", "time": 9200},
      {"uid": "", "time": 9300},
      {"uid": "quick", "time": "fast"},
      {"uid": "stamp", "time": 9400, "ts": "yesterday"},
      {"uid": "zero", "time": 0},
      {"name": "no id", "time": 9500},
      {"uid": "me", "name": "old name", "time": 9600},
      {"uid": "nameless", "name": 7, "time": 9700}]})");
  const std::vector<ScoreBoardRow> rows = ReadScoreBoardRows(board, "me", "New Name");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].uid, "first");
  EXPECT_EQ(rows[0].name, "%n%s%x");  // shown as it is, never used as a format
  EXPECT_EQ(rows[0].ts, 77u);
  EXPECT_FALSE(rows[0].own);
  EXPECT_EQ(rows[1].uid, "me");
  // The player's own row takes the name passed in, not the one stored on the board.
  EXPECT_EQ(rows[1].name, "New Name");
  EXPECT_TRUE(rows[1].own);
  EXPECT_EQ(rows[2].name, "Anonymous");
  // Ranks count the kept rows, so me has rank 2 although it is the ninth entry.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].rank, static_cast<int>(i) + 1);
  CKeyValues::Destroy(board);
}

TEST(ScoreBoardRowsTest, ReadsTenThousandRowsInOrder) {
  std::string json = R"({"timestamp": 1, "scores": [)";
  for (int i = 0; i < 10000; ++i)
    json += (i ? "," : "") + std::string(R"({"uid": "u)") + std::to_string(i) + R"(", "time": )" +
            std::to_string(1000 + i) + "}";
  json += "]}";
  CKeyValues* board = Board(json);
  const std::vector<ScoreBoardRow> rows = ReadScoreBoardRows(board, nullptr, nullptr);
  ASSERT_EQ(rows.size(), 10000u);
  for (size_t i = 0; i < rows.size(); ++i) ASSERT_EQ(rows[i].time, 1000 + static_cast<int>(i));
  EXPECT_EQ(rows.back().rank, 10000);
  CKeyValues::Destroy(board);
  // A board without a list of scores has no rows.
  for (const char* other : {R"({"timestamp": 1})", R"({"scores": 5})", R"({"scores": "none"})"}) {
    board = Board(other);
    EXPECT_TRUE(ReadScoreBoardRows(board, nullptr, nullptr).empty()) << other;
    CKeyValues::Destroy(board);
  }
}

TEST(ScoreBoardRowsTest, LongNamesAreCutOnACharacterBoundary) {
  // Up to 22 bytes stay whole; longer names keep at most 20 and get three dots. The cut moves back
  // to the start of a character: é takes bytes 20 and 21, so 19 bytes are kept. With euro signs of
  // 3 bytes each, byte 20 lies inside the seventh, so six signs (18 bytes) are kept.
  const struct {
    std::string name;
    std::string shown;
  } cases[] = {
      {"abcdefghijklmnopqrstuv", "abcdefghijklmnopqrstuv"},          // 22 bytes: whole
      {"abcdefghijklmnopqrstuvw", "abcdefghijklmnopqrst..."},        // 23 bytes: 20 and "..."
      {"abcdefghijklmnopqrs\xC3\xA9xyz", "abcdefghijklmnopqrs..."},  // é would be split at byte 20
      {"\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC",
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC..."},  // 24 bytes of euro signs
  };
  for (const auto& entry : cases) EXPECT_EQ(RowDisplayName(entry.name.c_str()), entry.shown) << entry.name;
  EXPECT_EQ(RowDisplayName(nullptr), "Anonymous");
  EXPECT_TRUE(IsValidBoardUid(std::string(64, 'a').c_str()));
  EXPECT_FALSE(IsValidBoardUid(std::string(65, 'a').c_str()));
}

// The order of the members matters: store is built on fileSystem and stats on store, and members
// are initialized in the order of their declaration. The tests neither initialize the file system
// nor save the store, so they work on values in memory.
struct StatsStore {
  FileSystem fileSystem;
  KeyValueStore store{fileSystem, FolderDocuments, "unused.dat"};
  LevelStats stats{store};
};

std::string TextOf(const std::vector<std::pair<const char*, std::string>>& texts, const std::string& name) {
  for (const auto& [key, text] : texts)
    if (name == key) return text;
  return "(none)";
}

TEST(ScoresStatisticsTest, TextsOfALevelAWorldAndTheWholeGame) {
  StatsStore fixture;
  LevelStats& stats = fixture.stats;
  stats.Set(101, "best_time", 8650);
  stats.Set(101, "best_distance", 412);
  stats.Set(101, "updated", 3);
  stats.Set(101, "tries", 12);
  stats.Set(101, "succeeded", 5);
  stats.Set(101, "total_time", 3725999);
  stats.Set(101, "total_distance", 9001);
  stats.Set(102, "tries", 4);
  stats.Set(102, "total_time", 61000);
  stats.Set(201, "tries", 2);
  stats.Set(201, "succeeded", 1);
  stats.Set(201, "total_distance", 50);
  // For 101, 8650 ms gives 8:65, 412 / 8.65 s gives 47.63, and 3725999 ms is 1 h 2 min with the
  // seconds left out. 103 has nothing stored, and its velocity is 0.00 despite a time of 0.
  // Selection 100 adds up world 1: 12 + 4 tries, and 3725999 + 61000 ms is 1 h 3 min. Selection 0
  // also takes in level 201: 16 + 2 tries, 5 + 1 successes and 9001 + 50 AU.
  const struct {
    int selection;
    std::vector<std::pair<std::string, std::string>> expected;
  } cases[] = {
      {101,
       {{"best_time", "8:65"},
        {"best_updated", "3"},
        {"best_distance", "412 AU"},
        {"best_velocity", "47.63"},
        {"total_tries", "12"},
        {"total_succeeded", "5"},
        {"total_time", "1h 02m"},
        {"total_distance", "9001 AU"}}},
      {103,
       {{"best_time", "0:00"},
        {"best_velocity", "0.00"},
        {"total_tries", "0"},
        {"total_time", "0s"},
        {"total_distance", "0 AU"}}},
      {100,
       {{"best_time", "-"},
        {"best_updated", "-"},
        {"best_distance", "-"},
        {"best_velocity", "-"},
        {"total_tries", "16"},
        {"total_succeeded", "5"},
        {"total_time", "1h 03m"},
        {"total_distance", "9001 AU"}}},
      {0, {{"total_tries", "18"}, {"total_succeeded", "6"}, {"total_distance", "9051 AU"}}},
  };
  for (const auto& entry : cases) {
    const auto texts = StatisticsTexts(stats, entry.selection);
    EXPECT_EQ(texts.size(), 8u);
    for (const auto& [name, text] : entry.expected)
      EXPECT_EQ(TextOf(texts, name), text) << entry.selection << " " << name;
  }
}

TEST(WorldProgressTest, AWorldOpensOnceEveryLevelBeforeItHasABestTime) {
  StatsStore fixture;
  WorldProgress progress(fixture.stats);
  // World 1 has no levels before it and is open from the start; 0 and 9 lie outside 1..8 and count
  // as closed.
  EXPECT_TRUE(progress.IsWorldOpen(1));
  EXPECT_FALSE(progress.IsWorldOpen(0));
  EXPECT_FALSE(progress.IsWorldOpen(9));
  for (int level = 101; level <= 103; ++level) fixture.stats.Set(level, "best_time", 5000);
  EXPECT_FALSE(progress.IsWorldOpen(2));
  fixture.stats.Set(104, "best_time", 7000);
  EXPECT_TRUE(progress.IsWorldComplete(1));
  EXPECT_TRUE(progress.IsWorldOpen(2));
  EXPECT_FALSE(progress.IsWorldOpen(3));
  // Worlds 2 to 8 have eight levels.
  for (int level = 201; level <= 207; ++level) fixture.stats.Set(level, "best_time", 5000);
  EXPECT_FALSE(progress.IsWorldComplete(2));
  fixture.stats.Set(208, "best_time", 5000);
  EXPECT_TRUE(progress.IsWorldOpen(3));
}

TEST(WorldProgressTest, EachWorldOpensWithThePreviousWorldsLastLevel) {
  StatsStore fixture;
  WorldProgress progress(fixture.stats);
  // The times stay in the store from round to round, so each world is tested with all the earlier
  // ones complete. World 3, for example, must still be closed after 201 to 207 and opens with 208.
  for (int world = 2; world <= 8; ++world) {
    SCOPED_TRACE(world);
    const int previous = world - 1, last = previous == 1 ? 4 : 8;
    for (int level = 1; level < last; ++level) fixture.stats.Set(previous * 100 + level, "best_time", 9000);
    EXPECT_FALSE(progress.IsWorldOpen(world)) << "before the last level of world " << previous;
    fixture.stats.Set(previous * 100 + last, "best_time", 9000);
    EXPECT_TRUE(progress.IsWorldOpen(world));
    // World 8 is the last, so there is no world after it to check.
    if (world < 8) {
      EXPECT_FALSE(progress.IsWorldOpen(world + 1));
    }
  }
}

}  // namespace
