#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

// A token bucket per client address: each address may make `burst` requests
// at once and `perSecond` more every second after that.
class RateLimiter {
 public:
  // perSecond 0 turns the limit off.
  RateLimiter(double perSecond, double burst);

  // Takes one token of address at time now (seconds, steady clock); false when
  // the address has none left.
  bool Allow(const std::string& address, double now);

 private:
  struct Bucket {
    double tokens = 0.0;
    double updated = 0.0;
  };
  // Forgets addresses whose buckets have been full for a while.
  void Prune(double now);

  double perSecond;
  double burst;
  double lastPrune = 0.0;
  std::mutex lock;
  std::unordered_map<std::string, Bucket> buckets;
};
