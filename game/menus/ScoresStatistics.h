#pragma once

#include <string>
#include <utility>
#include <vector>

class LevelStats;

// The texts of the statistics page for a selection: a level (world x 100 +
// level), a world's total (world x 100) or all worlds (0). Each pair is a
// text entity's name and what it shows.
std::vector<std::pair<const char*, std::string>> StatisticsTexts(const LevelStats& stats, int selection);
