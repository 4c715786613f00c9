#pragma once

#include <string>
#include <vector>

class LevelStats;

// Which achievements a moment of play earns, by API name. The statistics are
// read after the outcome was counted (and, on success, after a new best was saved).
constexpr float kSpeedAchievementSpeed = 256.0f;     // world units per second
constexpr float kCloseAchievementMargin = 2.0f;      // world units beyond the death distance
constexpr float kBlackHoleAchievementRange = 24.0f;  // world units from a black hole's centre

// Checked at every step of a run.
bool EarnsSpeedAchievement(float speed);
// A success of level; minimumWallDistance is the run's closest pass to a wall.
std::vector<std::string> SuccessAchievements(const LevelStats& stats, int level, float minimumWallDistance);
// A failure or a restart of level; nearBlackHole: the craft was within range of one.
std::vector<std::string> FailureAchievements(const LevelStats& stats, int level, bool nearBlackHole);
