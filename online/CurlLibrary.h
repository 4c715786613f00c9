#pragma once

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

// libcurl, opened at run time instead of linked: linked, it and its twenty-odd
// dependencies (TLS, Kerberos, LDAP, SSH, IDN ...) load and relocate before
// the program's first line runs, a large part of what the game's start-up
// costs beyond a bare window's. The first transfer starts the load on a worker
// thread; transfers wait in their queues until it is done, and fail as when
// offline when the library cannot be opened. The HTTP services wait for a load
// still running before they go, so no load outlives the game's shutdown.
// The game holds the load back until its first frame is on the screen: opening
// the library maps and relocates some thirty files under the dynamic loader's
// lock, and beside the first frame's draws (whose code generation the driver
// does then) it delayed that frame by more than the load itself takes.
class CurlLibrary {
 public:
  // The libcurl functions the game calls.
  struct Api {
    CURLcode (*global_init)(long flags) = nullptr;
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL* handle) = nullptr;
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...) = nullptr;
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode code) = nullptr;
    CURLM* (*multi_init)() = nullptr;
    CURLMcode (*multi_cleanup)(CURLM* multi) = nullptr;
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle) = nullptr;
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle) = nullptr;
    CURLMcode (*multi_perform)(CURLM* multi, int* running) = nullptr;
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left) = nullptr;
    curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
    void (*slist_free_all)(curl_slist* list) = nullptr;
  };

  enum class State { kNotStarted, kLoading, kReady, kFailed };

  // The one library of the process (it is opened once and never closed).
  static CurlLibrary& Instance();

  explicit CurlLibrary(const char* fileName);
  // Waits for a load still running.
  ~CurlLibrary();
  CurlLibrary(const CurlLibrary&) = delete;
  CurlLibrary& operator=(const CurlLibrary&) = delete;

  // Starts opening the library on a worker thread (the first call only); while
  // the load is held, the request waits for ReleaseLoading.
  void StartLoading();
  // Requests made from now on wait until ReleaseLoading.
  void HoldLoading();
  // Lifts the hold and starts a load requested meanwhile.
  void ReleaseLoading();
  // Blocks until a started load has ended; starts it first when needed, held or not.
  void WaitUntilLoaded();
  State Current() const { return state.load(std::memory_order_acquire); }
  // The functions once the library is open; none before that or when it
  // could not be opened.
  const Api* Functions() const { return Current() == State::kReady ? &api : nullptr; }
  // libcurl's global start, the first time (the game's main thread only); false
  // when the library is not open or did not start.
  bool StartOnce();

 private:
  void Load();
  bool Resolve(void* library);
  void StartWorker();

  const char* fileName;
  std::mutex startMutex;
  std::thread worker;
  std::atomic<State> state{State::kNotStarted};
  bool held = false;
  bool requestedWhileHeld = false;
  Api api;
  bool started = false;
  bool startFailed = false;
};
