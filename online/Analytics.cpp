#include "online/Analytics.h"

#include <chrono>

#include "core/LogSystem.h"
#include "core/TextFunctions.h"

Analytics::Analytics() { Configure(std::string(), std::string(), nullptr); }

void Analytics::Configure(const std::string& collectorUrl, const std::string& trackingId, const char* clientId) {
  baseQuery = collectorUrl + "?v=1";
  AppendQueryParam(baseQuery, "tid", trackingId.c_str());
  AppendQueryParam(baseQuery, "cid", clientId && *clientId ? clientId : "0");
  AppendQueryParam(baseQuery, "an", kAppName);
  AppendQueryParam(baseQuery, "av", kAppVersion);
  baseQuery += "&";
  pacing.Succeeded();  // a new address is tried at once
}

int64_t Analytics::NowMs() const {
  if (clock) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Analytics::ScreenView(const char* screen) {
  std::string payload;
  AppendQueryParam(payload, "t", "appview");
  AppendQueryParam(payload, "cd", screen ? screen : "");
  Queue(std::move(payload));
}

void Analytics::Event(const char* category, const char* action, const char* label) {
  std::string payload;
  AppendQueryParam(payload, "t", "event");
  AppendQueryParam(payload, "ec", category ? category : "");
  AppendQueryParam(payload, "ea", action ? action : "");
  AppendQueryParam(payload, "el", label);
  Queue(std::move(payload));
}

void Analytics::Timing(const char* category, const char* variable, int milliseconds) {
  std::string payload;
  AppendQueryParam(payload, "t", "timing");
  AppendQueryParam(payload, "utc", category ? category : "");
  AppendQueryParam(payload, "utv", variable);
  AppendQueryParam(payload, "utt", std::to_string(milliseconds).c_str());
  Queue(std::move(payload));
}

void Analytics::Queue(std::string payload) {
  queue.emplace(HitKey{NowMs(), sequence++}, std::move(payload));
  // The oldest hit goes first, unless it is the one on its way.
  while (queue.size() > kMaxQueuedHits) {
    auto oldest = queue.begin();
    if (sending && oldest->first == sendingKey) ++oldest;
    queue.erase(oldest);
  }
}

// 1. The transfer. 2. Nothing to do while a hit is on its way. 3. The oldest
// hit with its queue time; it leaves the queue once any answer came back.
void Analytics::Update() {
  http.Update();
  if (queue.empty() || sending || !http.Idle() || !pacing.CanStart(NowMs() / 1000)) return;
  const auto& [key, payload] = *queue.begin();
  int64_t queueTime = NowMs() - key.first;
  if (queueTime < 0) queueTime = 0;
  std::unique_ptr<HttpRequest> request = HttpService::CreateRequest(
      HttpRequest::kGet, "%s%s&qt=%lld", baseQuery.c_str(), payload.c_str(), static_cast<long long>(queueTime));
  if (!request) {
    queue.erase(queue.begin());  // it can never be sent
    return;
  }
  sending = true;
  sendingKey = key;
  http.Enqueue(std::move(request), 0, this, &Analytics::OnSent);
}

void Analytics::OnSent(void* user, const HttpResponse* response, intptr_t) {
  auto* self = static_cast<Analytics*>(user);
  self->sending = false;
  if (!response) return self->pacing.Failed(self->NowMs() / 1000);
  self->pacing.Succeeded();
  self->queue.erase(self->sendingKey);  // hits created meanwhile may sort before it (a clock set back)
}
