#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SceneTemplateSource;

// Loads a few templates (decoding their pictures and building their mip-map
// levels) on a worker thread while the main thread goes on with other start-up
// work, such as opening the window.
// After Wait the main thread may upload and instance them; the preload holds
// one load of each until Release (or its end), so instancing meanwhile finds
// their resources decoded and costs only the upload.
class TemplatePreload {
 public:
  explicit TemplatePreload(SceneTemplateSource& templates) : templates(templates) {}
  ~TemplatePreload() { Release(); }
  TemplatePreload(const TemplatePreload&) = delete;
  TemplatePreload& operator=(const TemplatePreload&) = delete;

  // Starts loading names (after an earlier preload is released), first running
  // prepare when one is given (such as the scan that makes the templates
  // known) on the same worker; when no thread can be started both run here,
  // before it returns.
  void Start(std::vector<std::string> names, std::function<void()> prepare = {});
  // Waits until the preparation has run (the loads may still be going on).
  void WaitPrepared();
  // Waits until every template of the preload is loaded.
  void Wait();
  // Waits, then gives back the loads the preload holds.
  void Release();

 private:
  void Run();

  SceneTemplateSource& templates;
  std::vector<std::string> names;  // the worker's until Wait
  std::function<void()> prepare;   // the worker's until WaitPrepared
  std::thread worker;
  std::mutex preparedLock;
  std::condition_variable preparedSignal;
  bool prepared = true;
};
