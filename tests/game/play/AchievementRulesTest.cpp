/*
 * Checks the rules that turn stored level counters into achievement names, together with the
 * statistics store and the level numbering. The table tests fill a fresh store for each case, call
 * one rule and compare its result with the expected list. Names is a vector, so a surplus name or
 * a different order fails as well as a missing one. Nothing is saved: the tests read results
 * straight from memory.
 */
#include "game/play/AchievementRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"
#include "online/KeyValueStore.h"

namespace {

using Names = std::vector<std::string>;

// A store that is never saved, with a few "level/<n>/<key>" values.
struct StatsFixture {
  // Splits a path such as "205/updated" into level 205 and key "updated". The width 31 leaves one
  // byte of key for the terminating zero.
  explicit StatsFixture(std::initializer_list<std::pair<const char*, int>> values) {
    for (const auto& [path, value] : values) {
      int level = 0;
      char key[32] = {};
      EXPECT_EQ(sscanf(path, "%d/%31s", &level, key), 2) << path;
      stats.Set(level, key, value);
    }
  }
  FileSystem fileSystem;
  // The order of these members matters: the store is built on fileSystem and stats on the store,
  // so each must be declared after the one it uses.
  KeyValueStore store{fileSystem, FolderDocuments, "unused.dat"};
  LevelStats stats{store};
};

// Every level of world 1 has a best time.
std::initializer_list<std::pair<const char*, int>> kWorldOneDone = {
    {"101/best_time", 9000}, {"102/best_time", 1}, {"103/best_time", 5}, {"104/best_time", 7}};

}  // namespace

// An update name needs a count strictly above its step, and the highest step reached replaces the
// lower ones: 11 gives update_10 alone, while 50 still gives update_10. The 99 of level 206 must
// not leak into level 205.
TEST(AchievementRulesTest, SuccessEarnsByTheStatistics) {
  const struct {
    const char* name;
    std::initializer_list<std::pair<const char*, int>> values;
    int level;
    float minimumWallDistance;
    Names earned;
  } cases[] = {
      {"a first improvement earns nothing", {{"205/updated", 1}}, 205, 40.0f, {}},
      {"updated above one", {{"205/updated", 2}}, 205, 40.0f, {"update_01"}},
      {"only the highest update step", {{"205/updated", 11}}, 205, 40.0f, {"update_10"}},
      {"update steps are strictly above", {{"205/updated", 50}, {"206/updated", 99}}, 205, 40.0f, {"update_10"}},
      {"update_50", {{"205/updated", 51}}, 205, 40.0f, {"update_50"}},
      {"update_05", {{"205/updated", 6}}, 205, 40.0f, {"update_05"}},
      {"first_step on 101", {{"101/updated", 1}}, 101, 40.0f, {"first_step"}},
      {"a world with every best", kWorldOneDone, 103, 40.0f, {"world_01"}},
      {"a world missing one best", {{"101/best_time", 1}, {"102/best_time", 1}, {"103/best_time", 1}}, 103, 40.0f, {}},
      {"close below 18", {}, 300, 17.99f, {"close"}},
      {"not close at 18", {}, 300, 18.0f, {}},
  };
  for (const auto& entry : cases) {
    StatsFixture fixture(entry.values);
    EXPECT_EQ(SuccessAchievements(fixture.stats, entry.level, entry.minimumWallDistance), entry.earned) << entry.name;
  }
}

TEST(AchievementRulesTest, WorldsTwoToEightNeedAllEightLevels) {
  StatsFixture fixture({});
  for (int level = 801; level <= 807; ++level) fixture.stats.Set(level, "best_time", 100);
  EXPECT_EQ(SuccessAchievements(fixture.stats, 807, 40.0f), Names{});
  fixture.stats.Set(808, "best_time", 100);
  // World 8 ends at 808, so the zero best time of 809 must not hold the award back.
  fixture.stats.Set(809, "best_time", 0);
  EXPECT_EQ(SuccessAchievements(fixture.stats, 808, 40.0f), Names{"world_08"});
}

// Failure steps are reached at the number itself, unlike the update steps: 10 is enough for
// failed_010, and 499 stays at failed_250. With both awards, blackhole comes first in the list.
TEST(AchievementRulesTest, FailureAndRestartEarnByCountAndBlackHole) {
  const struct {
    int failed;
    bool nearBlackHole;
    Names earned;
  } cases[] = {
      {9, false, {}},
      {10, false, {"failed_010"}},
      {49, true, {"blackhole", "failed_010"}},
      {50, false, {"failed_050"}},
      {100, false, {"failed_100"}},
      {250, false, {"failed_250"}},
      {499, false, {"failed_250"}},
      {500, false, {"failed_500"}},
      {0, true, {"blackhole"}},
  };
  for (const auto& entry : cases) {
    // The 1000 failures of level 403 would earn failed_500 if the rule added up levels instead of
    // reading 402.
    StatsFixture fixture({{"402/failed", entry.failed}, {"403/failed", 1000}});
    EXPECT_EQ(FailureAchievements(fixture.stats, 402, entry.nearBlackHole), entry.earned) << entry.failed;
  }
}

TEST(AchievementRulesTest, SpeedFromTheThreshold) {
  EXPECT_FALSE(EarnsSpeedAchievement(255.99f));
  EXPECT_TRUE(EarnsSpeedAchievement(256.0f));
}

TEST(AchievementRulesTest, StatisticsLiveUnderTheLevelAndMarkTheStore) {
  FileSystem fileSystem;
  KeyValueStore store(fileSystem, FolderDocuments, "unused.dat");
  LevelStats stats(store);
  EXPECT_FALSE(store.Modified());
  // A statistic that was never set reads as 0, so the two additions below give 0 + 1 + 2 = 3.
  EXPECT_EQ(stats.Get(304, "tries"), 0);
  stats.Add(304, "tries", 1);
  stats.Add(304, "tries", 2);
  EXPECT_TRUE(store.Modified());
  EXPECT_EQ(store.Tree()->GetInt("level/304/tries"), 3);
  EXPECT_EQ(stats.Get(305, "tries"), 0);
}

TEST(AchievementRulesTest, LevelNumbersOfTheEightWorlds) {
  // World 1 has four levels and worlds 2 and 8 have eight, so 104 is a last level while 105 and
  // 209 do not exist. Zero and negative numbers must be refused too.
  const struct {
    int level;
    bool exists;
    bool lastOfWorld;
  } cases[] = {{101, true, false},  {103, true, false},  {104, true, true}, {105, false, false},
               {100, false, false}, {201, true, false},  {208, true, true}, {209, false, false},
               {808, true, true},   {901, false, false}, {0, false, false}, {-101, false, false}};
  for (const auto& entry : cases) {
    EXPECT_EQ(IsLevelNumber(entry.level), entry.exists) << entry.level;
    EXPECT_EQ(IsLastLevelOfWorld(entry.level), entry.lastOfWorld) << entry.level;
  }
}
