/*
 * Turns play counters and run measurements into achievement names without unlocking anything. The
 * list builders do not remember what was earned before, so a name comes back each time its
 * condition holds and the caller has to filter repeats.
 */
#include "game/play/AchievementRules.h"

#include <cstdio>

#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"

namespace {

constexpr float kWallDeathDistance = 16.0f;

struct CountStep {
  int count;
  const char* name;
};

// The first step the count reaches (strictly above it with overCount), or none.
const char* FirstStepReached(const CountStep* steps, int stepCount, int count, bool overCount) {
  for (int i = 0; i < stepCount; ++i)
    if (overCount ? count > steps[i].count : count >= steps[i].count) return steps[i].name;
  return nullptr;
}

bool WorldHasEveryBest(const LevelStats& stats, int world) {
  for (int level = 1; level <= LevelsInWorld(world); ++level)
    if (stats.Get(world * 100 + level, "best_time") <= 0) return false;
  return true;
}

}  // namespace

bool EarnsSpeedAchievement(float speed) { return speed >= kSpeedAchievementSpeed; }

std::vector<std::string> SuccessAchievements(const LevelStats& stats, int level, float minimumWallDistance) {
  // Highest step first, because the first match wins and one name at most is returned. The
  // comparison is strict here: 5 updates still give update_01, 6 give update_05.
  static const CountStep kUpdateSteps[] = {{50, "update_50"}, {10, "update_10"}, {5, "update_05"}, {1, "update_01"}};
  std::vector<std::string> earned;
  if (const char* name = FirstStepReached(kUpdateSteps, 4, stats.Get(level, "updated"), true)) earned.push_back(name);
  for (int world = kFirstWorld; world <= kLastWorld; ++world) {
    if (!WorldHasEveryBest(stats, world)) continue;
    char name[16];
    snprintf(name, sizeof(name), "world_%02d", world);
    earned.push_back(name);
  }
  if (level == 101) earned.push_back("first_step");
  // A closest pass of 17.5 units leaves 1.5 beyond the death distance and earns it; 18 leaves
  // exactly 2 and does not.
  if (minimumWallDistance - kWallDeathDistance < kCloseAchievementMargin) earned.push_back("close");
  return earned;
}

std::vector<std::string> FailureAchievements(const LevelStats& stats, int level, bool nearBlackHole) {
  // Inclusive, unlike the update steps: the 10th failure already gives failed_010.
  static const CountStep kFailedSteps[] = {
      {500, "failed_500"}, {250, "failed_250"}, {100, "failed_100"}, {50, "failed_050"}, {10, "failed_010"}};
  std::vector<std::string> earned;
  if (nearBlackHole) earned.push_back("blackhole");
  if (const char* name = FirstStepReached(kFailedSteps, 5, stats.Get(level, "failed"), false)) earned.push_back(name);
  return earned;
}
