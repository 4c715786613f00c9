/*
 * Builds the texts of the statistics page from the player's stored counters. A level shows its
 * best run and its own totals; a world or the whole game shows sums from SumWorlds, with a dash
 * for the best-run values. Both paths return the same eight names, so a new selection overwrites
 * every text the last one set.
 */
#include "game/menus/ScoresStatistics.h"

#include <cstdio>

#include "core/TextFunctions.h"
#include "game/play/LevelNumbers.h"
#include "game/play/LevelStats.h"

namespace {

std::string Format(const char* format, int value) {
  char text[64];
  snprintf(text, sizeof(text), format, value);
  return text;
}

// The sums are wider than the int counters, so adding up many levels does not overflow on the way.
struct Totals {
  long long time = 0;  // milliseconds
  long long distance = 0;
  long long tries = 0;
  long long succeeded = 0;

  void Add(const LevelStats& stats, int level) {
    time += stats.Get(level, "total_time");
    distance += stats.Get(level, "total_distance");
    tries += stats.Get(level, "tries");
    succeeded += stats.Get(level, "succeeded");
  }
};

// Sums over the levels x01..x08 of the world, or of every world for 0.
Totals SumWorlds(const LevelStats& stats, int world) {
  Totals totals;
  const int first = world == 0 ? kFirstWorld : world;
  const int last = world == 0 ? kLastWorld : world;
  for (int w = first; w <= last; ++w)
    for (int level = 1; level <= 8; ++level) totals.Add(stats, w * 100 + level);
  return totals;
}

}  // namespace

std::vector<std::pair<const char*, std::string>> StatisticsTexts(const LevelStats& stats, int selection) {
  std::vector<std::pair<const char*, std::string>> texts;
  if (selection % 100 != 0) {
    const int best = stats.Get(selection, "best_time");
    const int distance = stats.Get(selection, "best_distance");
    char velocity[64];
    // Times are in milliseconds, so the factor 1000 gives distance per second: 500 in 20000 ms
    // shows 25.00. Without a best time it shows 0.00 and avoids a division by zero.
    snprintf(velocity, sizeof(velocity), "%.2f", best > 0 ? static_cast<float>(distance) / best * 1000.0f : 0.0f);
    texts.emplace_back("best_time", FormatRunTime(best));
    texts.emplace_back("best_updated", Format("%d", stats.Get(selection, "updated")));
    texts.emplace_back("best_distance", Format("%d AU", distance));
    texts.emplace_back("best_velocity", velocity);
    texts.emplace_back("total_tries", Format("%d", stats.Get(selection, "tries")));
    texts.emplace_back("total_succeeded", Format("%d", stats.Get(selection, "succeeded")));
    texts.emplace_back("total_time", FormatDuration(static_cast<int>(stats.Get(selection, "total_time") * 0.001)));
    texts.emplace_back("total_distance", Format("%d AU", stats.Get(selection, "total_distance")));
    return texts;
  }
  // 200 gives world 2, while 0 stays 0 and sums all worlds.
  const Totals totals = SumWorlds(stats, selection / 100);
  for (const char* name : {"best_time", "best_updated", "best_distance", "best_velocity"})
    texts.emplace_back(name, "-");
  texts.emplace_back("total_tries", Format("%d", static_cast<int>(totals.tries)));
  texts.emplace_back("total_succeeded", Format("%d", static_cast<int>(totals.succeeded)));
  // FormatDuration gets whole seconds: 90500 ms becomes 90.
  texts.emplace_back("total_time", FormatDuration(static_cast<int>(totals.time / 1000)));
  texts.emplace_back("total_distance", Format("%d AU", static_cast<int>(totals.distance)));
  return texts;
}
