#include "online/CurlLibrary.h"

#include <dlfcn.h>

#include "core/LogSystem.h"

namespace {

// The run-time name of libcurl's interface version 4 (every libcurl since 7.16).
constexpr const char* kCurlFileName = "libcurl.so.4";

template <typename Function>
bool Find(void* library, const char* fileName, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function) return true;
  Log(kLogNet, kLogError, "HttpService: '%s' has no function %s; staying offline\n", fileName, name);
  return false;
}

}  // namespace

CurlLibrary& CurlLibrary::Instance() {
  static CurlLibrary library(kCurlFileName);
  return library;
}

CurlLibrary::CurlLibrary(const char* fileName) : fileName(fileName) {}

CurlLibrary::~CurlLibrary() {
  if (worker.joinable()) worker.join();
}

void CurlLibrary::StartLoading() {
  std::lock_guard<std::mutex> lock(startMutex);
  if (held) {
    requestedWhileHeld = true;
    return;
  }
  StartWorker();
}

void CurlLibrary::HoldLoading() {
  std::lock_guard<std::mutex> lock(startMutex);
  held = true;
}

void CurlLibrary::ReleaseLoading() {
  std::lock_guard<std::mutex> lock(startMutex);
  held = false;
  if (requestedWhileHeld) StartWorker();
  requestedWhileHeld = false;
}

void CurlLibrary::WaitUntilLoaded() {
  std::lock_guard<std::mutex> lock(startMutex);
  StartWorker();
  if (worker.joinable()) worker.join();
}

// With the start lock held.
void CurlLibrary::StartWorker() {
  if (Current() != State::kNotStarted) return;
  state.store(State::kLoading, std::memory_order_release);
  try {
    worker = std::thread([this] { Load(); });
  } catch (const std::system_error&) {
    Load();  // no thread to be had: open it here
  }
}

void CurlLibrary::Load() {
  void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    Log(kLogNet, kLogError, "HttpService: %s; staying offline\n", dlerror());
    state.store(State::kFailed, std::memory_order_release);
    return;
  }
  state.store(Resolve(library) ? State::kReady : State::kFailed, std::memory_order_release);
}

// On the caller's thread: libcurl's global start (TLS and SSH libraries
// included) is not safe beside other threads' use of them.
bool CurlLibrary::StartOnce() {
  if (started) return true;
  if (startFailed || !Functions()) return false;
  if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log(kLogNet, kLogError, "HttpService: '%s' did not start; staying offline\n", fileName);
    startFailed = true;
    return false;
  }
  started = true;
  return true;
}

bool CurlLibrary::Resolve(void* library) {
  const auto find = [&](const char* name, auto& function) { return Find(library, fileName, name, function); };
  return find("curl_global_init", api.global_init) && find("curl_easy_init", api.easy_init) &&
         find("curl_easy_cleanup", api.easy_cleanup) && find("curl_easy_setopt", api.easy_setopt) &&
         find("curl_easy_getinfo", api.easy_getinfo) && find("curl_easy_strerror", api.easy_strerror) &&
         find("curl_multi_init", api.multi_init) && find("curl_multi_cleanup", api.multi_cleanup) &&
         find("curl_multi_add_handle", api.multi_add_handle) &&
         find("curl_multi_remove_handle", api.multi_remove_handle) &&
         find("curl_multi_perform", api.multi_perform) && find("curl_multi_info_read", api.multi_info_read) &&
         find("curl_slist_append", api.slist_append) && find("curl_slist_free_all", api.slist_free_all);
}
