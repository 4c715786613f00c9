#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef void CURL;
typedef void CURLM;
struct curl_slist;
class CurlLibrary;

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  enum Method { kGet = 0, kPost = 1 };
  static constexpr size_t kMaxUrlLength = 4095;
  static constexpr size_t kDefaultBodyCap = 4u << 20;  // bytes; JSON answers

  HttpHeaderList headers;  // extra request headers, in insertion order
  std::vector<uint8_t> body;
  int method = kGet;
  std::string url;
  // Most bytes of response body (after decompression) accepted; past it the
  // transfer fails.
  size_t maxResponseBytes = kDefaultBodyCap;
};

struct HttpResponse {
  int status = 0;
  std::vector<uint8_t> body;
  HttpHeaderList headers;  // in arrival order; values keep their line end

  void Clear() {
    status = 0;
    body.clear();
    headers.clear();
  }
  // The first header of that name (ASCII case ignored) without its line end; empty when absent.
  std::string Header(const char* name) const;
};

// Runs HTTP(S) exchanges one at a time without blocking the frame: requests
// wait in a queue (also while libcurl is still being opened), Update advances
// the active transfer a little each frame, and the completion callback
// receives the response (none on a transport failure, or for every request
// when libcurl cannot be opened). Each online component owns one. TLS peers are always verified;
// redirects (GET only, at most kMaxRedirects) never lead from https to http.
class HttpService {
 public:
  using Callback = void (*)(void* user, const HttpResponse* response, intptr_t extra);

  static constexpr long kConnectTimeoutSeconds = 5;
  static constexpr long kTransferTimeoutSeconds = 10;
  static constexpr long kMaxRedirects = 5;
  static constexpr size_t kMaxHeaderBytes = 64u << 10;

  // library: where the transfer functions come from (the process's libcurl
  // unless a test gives another).
  explicit HttpService(CurlLibrary* library = nullptr);
  // Queued and active requests are dropped without their callbacks.
  ~HttpService();
  HttpService(const HttpService&) = delete;
  HttpService& operator=(const HttpService&) = delete;

  // A request for the formatted URL; none (logged) when the URL would be
  // longer than HttpRequest::kMaxUrlLength: a cut URL is never sent.
  static std::unique_ptr<HttpRequest> CreateRequest(int method, const char* format, ...)
      __attribute__((format(printf, 2, 3)));
  // Queues the request; its callback gets (user, response or none, extra).
  void Enqueue(std::unique_ptr<HttpRequest> request, intptr_t extra, void* user, Callback callback);
  // Once per frame: starts the next queued request when idle, advances the active one.
  void Update();

  bool Active() const { return active.request != nullptr; }
  size_t QueuedCount() const { return queue.size(); }
  bool Idle() const { return !Active() && queue.empty(); }

  // The URL without its query string (which carries signatures and profile
  // values), as every log line shows it.
  static std::string UrlForLog(const std::string& url);
  static const char* MethodName(int method) { return method == HttpRequest::kPost ? "POST" : "GET"; }

 private:
  struct Entry {
    std::unique_ptr<HttpRequest> request;
    void* user = nullptr;
    Callback callback = nullptr;
    intptr_t extra = 0;
    int64_t startTime = 0;  // seconds since the epoch
  };

  enum class Transport { kWaiting, kOpen, kUnavailable };
  // The transfer handles, made once the library is open.
  Transport OpenHandles();
  void FailQueued();
  void SetFixedOptions();
  void StartNext();
  void Finish(int curlResult);
  static size_t WriteBody(char* data, size_t size, size_t count, void* self);
  static size_t WriteHeader(char* data, size_t size, size_t count, void* self);

  CurlLibrary& library;
  bool handlesFailed = false;
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  curl_slist* headerList = nullptr;
  std::deque<Entry> queue;
  Entry active;
  HttpResponse response;
  size_t headerBytes = 0;
  bool overCap = false;  // the active response passed a cap
};
