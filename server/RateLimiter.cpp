/*
 * Refills each bucket from the time elapsed when its address asks again, with no timer, and keeps
 * all buckets under one lock.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace {
constexpr double kPruneInterval = 60.0;
constexpr size_t kPruneAbove = 4096;
}  // namespace

// With a burst below 1 no bucket could hold the whole token a request costs.
RateLimiter::RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address, double now) {
  if (perSecond <= 0.0) return true;
  std::lock_guard guard(lock);
  if (buckets.size() > kPruneAbove && now - lastPrune > kPruneInterval) Prune(now);
  auto [entry, created] = buckets.try_emplace(address, Bucket{burst, now});
  Bucket& bucket = entry->second;
  if (!created) {
    bucket.tokens = std::min(burst, bucket.tokens + (now - bucket.updated) * perSecond);
    bucket.updated = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

void RateLimiter::Prune(double now) {
  lastPrune = now;
  // After this long a bucket is full again, the same as a new one: burst 10 at 2 per second takes
  // 5 seconds.
  const double refill = burst / perSecond;
  std::erase_if(buckets, [&](const auto& entry) { return now - entry.second.updated > refill; });
}
