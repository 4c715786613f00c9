#include "online/AchievementsBackend.h"

void PendingAchievementAnswers::DeliverTo(AchievementsListener& listener) {
  PendingAchievementAnswers taken;
  std::swap(taken.statsReceived, statsReceived);
  std::swap(taken.statsStored, statsStored);
  std::swap(taken.achievementsStored, achievementsStored);
  for (const StatsReceivedAnswer& answer : taken.statsReceived) listener.OnStatsReceived(answer);
  for (const StatsStoredAnswer& answer : taken.statsStored) listener.OnStatsStored(answer);
  for (const AchievementStoredAnswer& answer : taken.achievementsStored) listener.OnAchievementStored(answer);
}
