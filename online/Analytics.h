#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "online/HttpService.h"
#include "online/RequestSlot.h"

// Screen views, events and timings for the analytics collector. Hits are
// queued with their creation time and sent one at a time, oldest first, with
// their queue time ("qt"), so nothing is lost while the network is down.
// After a transport failure the next try waits (1, 2, 4 ... s, at most an
// hour), so an absent collector costs neither a connection nor a log line
// every frame. The queue lives in memory only.
class Analytics {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since the epoch

  static constexpr const char* kAppName = "Voidglide";
  static constexpr const char* kAppVersion = "1.1";
  static constexpr size_t kMaxQueuedHits = 500;

  Analytics();

  // The collector's address and property; clientId is the stored user id, none: "0".
  void Configure(const std::string& collectorUrl, const std::string& trackingId, const char* clientId);
  void SetClock(Clock newClock) { clock = std::move(newClock); }

  void ScreenView(const char* screen);
  void Event(const char* category, const char* action, const char* label);
  void Timing(const char* category, const char* variable, int milliseconds);
  // Once per frame: advances the transfer and sends the oldest hit when idle.
  void Update();

  size_t QueuedHits() const { return queue.size(); }
  const std::string& BaseQuery() const { return baseQuery; }

 private:
  // Hits created in the same millisecond keep their order by a sequence number.
  using HitKey = std::pair<int64_t, uint64_t>;

  void Queue(std::string payload);
  int64_t NowMs() const;
  static void OnSent(void* user, const HttpResponse* response, intptr_t extra);

  HttpService http;
  Clock clock;
  std::string baseQuery;
  std::map<HitKey, std::string> queue;
  uint64_t sequence = 0;
  bool sending = false;
  HitKey sendingKey{0, 0};  // the hit on its way
  RequestSlot pacing;       // seconds since the epoch
};
