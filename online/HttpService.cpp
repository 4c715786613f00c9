#include "online/HttpService.h"

#include <strings.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/LogSystem.h"
#include "online/CurlLibrary.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, strlen(prefix)) == 0;
}

}  // namespace

std::string HttpResponse::Header(const char* name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name) != 0) continue;
    size_t end = value.size();
    while (end > 0 && (value[end - 1] == '\r' || value[end - 1] == '\n')) --end;
    return value.substr(0, end);
  }
  return std::string();
}

HttpService::HttpService(CurlLibrary* library) : library(library ? *library : CurlLibrary::Instance()) {}

HttpService::~HttpService() {
  // A load this service started ends before the service does (and so before
  // the program's exit tears the TLS library down under it).
  if (library.Current() == CurlLibrary::State::kLoading) library.WaitUntilLoaded();
  const CurlLibrary::Api* curl = library.Functions();
  if (!curl) return;  // never opened: no handles either
  if (active.request && multi && easy) curl->multi_remove_handle(multi, easy);
  if (headerList) curl->slist_free_all(headerList);
  if (multi) curl->multi_cleanup(multi);
  if (easy) curl->easy_cleanup(easy);
}

HttpService::Transport HttpService::OpenHandles() {
  if (easy && multi) return Transport::kOpen;
  if (handlesFailed) return Transport::kUnavailable;
  const CurlLibrary::Api* curl = library.Functions();
  if (!curl && library.Current() != CurlLibrary::State::kFailed) return Transport::kWaiting;
  if (!curl || !library.StartOnce()) {
    handlesFailed = true;
    return Transport::kUnavailable;
  }
  easy = curl->easy_init();
  multi = curl->multi_init();
  if (!easy || !multi) {
    Log(kLogNet, kLogError, "HttpService: the transfer handles could not be created; staying offline\n");
    handlesFailed = true;
    return Transport::kUnavailable;
  }
  SetFixedOptions();
  return Transport::kOpen;
}

void HttpService::SetFixedOptions() {
  const CurlLibrary::Api& curl = *library.Functions();
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpService::WriteBody);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpService::WriteHeader);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl can decode
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl.easy_setopt(easy, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
}

std::unique_ptr<HttpRequest> HttpService::CreateRequest(int method, const char* format, ...) {
  char url[HttpRequest::kMaxUrlLength + 1];
  va_list args;
  va_start(args, format);
  const int length = vsnprintf(url, sizeof(url), format, args);
  va_end(args);
  if (length < 0 || static_cast<size_t>(length) > HttpRequest::kMaxUrlLength) {
    url[sizeof(url) - 1] = '\0';
    Log(kLogNet, kLogError, "HttpService: URL '%s' is too long; not sent\n", UrlForLog(url).c_str());
    return nullptr;
  }
  auto request = std::make_unique<HttpRequest>();
  request->method = method;
  request->url = url;
  return request;
}

std::string HttpService::UrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

void HttpService::Enqueue(std::unique_ptr<HttpRequest> request, intptr_t extra, void* user, Callback callback) {
  if (!request) return;
  Entry entry;
  entry.request = std::move(request);
  entry.user = user;
  entry.callback = callback;
  entry.extra = extra;
  queue.push_back(std::move(entry));
  library.StartLoading();
}

void HttpService::Update() {
  if (Idle()) return;
  switch (OpenHandles()) {
    case Transport::kWaiting: return;  // the requests wait for the library
    case Transport::kUnavailable: FailQueued(); return;
    case Transport::kOpen: break;
  }
  if (!active.request && !queue.empty()) StartNext();
  if (!active.request) return;
  const CurlLibrary::Api& curl = *library.Functions();
  int running = 0;
  curl.multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* message = curl.multi_info_read(multi, &left)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      Finish(message->data.result);
      return;
    }
  }
}

// Without handles every request fails at once, as when offline.
void HttpService::FailQueued() {
  while (!queue.empty()) {
    Entry entry = std::move(queue.front());
    queue.pop_front();
    if (entry.callback) entry.callback(entry.user, nullptr, entry.extra);
  }
}

// 1. Take the first queued entry and set up the transfer: URL, method, body,
// the request headers (a POST's "Content-Type: application/json" after its
// own), the redirect rules; then hand the easy handle to the multi handle.
void HttpService::StartNext() {
  const CurlLibrary::Api& curl = *library.Functions();
  active = std::move(queue.front());
  queue.pop_front();
  active.startTime = static_cast<int64_t>(time(nullptr));
  HttpRequest& request = *active.request;
  response.Clear();
  headerBytes = 0;
  overCap = false;
  curl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl.easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  const bool post = request.method == HttpRequest::kPost;
  if (post) {
    curl.easy_setopt(easy, CURLOPT_POST, 1L);
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // Never a null pointer: with none, libcurl would read the body from standard input.
    static const char kNoBody[] = "";
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS,
                     request.body.empty() ? kNoBody : reinterpret_cast<const char*>(request.body.data()));
    request.headers.emplace_back("Content-Type", "application/json");
  }
  // A posted body is never sent on to another address; an https address is
  // never followed to plain http.
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, post ? 0L : 1L);
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, StartsWith(request.url, "https:") ? "https" : "http,https");
  for (const auto& [name, value] : request.headers) {
    const std::string line = name + ": " + value;
    headerList = curl.slist_append(headerList, line.c_str());
  }
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
  curl.multi_add_handle(multi, easy);
  Log(kLogNet, kLogInfo, "Req: %s '%s'...\n", MethodName(request.method), UrlForLog(request.url).c_str());
}

// 3-4. Hand the response (none on a transport failure) to the callback, then
// return to idle.
void HttpService::Finish(int curlResult) {
  const CurlLibrary::Api& curl = *library.Functions();
  Entry finished = std::move(active);
  active = Entry();
  const std::string logUrl = UrlForLog(finished.request->url);
  const HttpResponse* result = nullptr;
  if (curlResult == CURLE_OK && !overCap) {
    long status = 0;
    curl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    Log(kLogNet, kLogInfo, "Res: %3d '%s'\n", response.status, logUrl.c_str());
    result = &response;
  } else if (overCap) {
    Log(kLogNet, kLogWarning, "HttpService: the answer of '%s' is larger than allowed; dropped\n", logUrl.c_str());
  } else {
    // No server to reach is the ordinary offline state, not a warning.
    const bool offline = curlResult == CURLE_COULDNT_CONNECT || curlResult == CURLE_COULDNT_RESOLVE_HOST;
    Log(kLogNet, offline ? kLogInfo : kLogWarning, "HttpService: '%s' failed: %s\n", logUrl.c_str(),
        curl.easy_strerror(static_cast<CURLcode>(curlResult)));
  }
  curl.multi_remove_handle(multi, easy);
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, nullptr);
  curl.slist_free_all(headerList);
  headerList = nullptr;
  curl.easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  if (finished.callback) finished.callback(finished.user, result, finished.extra);
  response.Clear();
}

size_t HttpService::WriteBody(char* data, size_t size, size_t count, void* self) {
  auto* service = static_cast<HttpService*>(self);
  const size_t length = size * count;
  const size_t cap = service->active.request ? service->active.request->maxResponseBytes : 0;
  if (length > cap - std::min(cap, service->response.body.size())) {
    service->overCap = true;
    return 0;  // ends the transfer with a write error
  }
  service->response.body.insert(service->response.body.end(), data, data + length);
  return length;
}

size_t HttpService::WriteHeader(char* data, size_t size, size_t count, void* self) {
  auto* service = static_cast<HttpService*>(self);
  const size_t length = size * count;
  service->headerBytes += length;
  if (service->headerBytes > kMaxHeaderBytes) {
    service->overCap = true;
    return 0;
  }
  const std::string line(data, length);
  // Each redirect's answer starts a new header block; only the last one counts.
  if (StartsWith(line, "HTTP/")) service->response.headers.clear();
  const size_t split = line.find(": ");
  if (split != std::string::npos) service->response.headers.emplace_back(line.substr(0, split), line.substr(split + 2));
  return length;
}
