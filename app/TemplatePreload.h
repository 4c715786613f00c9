#pragma once

#include <string>
#include <thread>
#include <vector>

class SceneTemplateSource;

// Loads a few templates (decoding their pictures) on a worker thread while the
// main thread goes on with other start-up work, such as opening the window.
// After Wait the main thread may upload and instance them; the preload holds
// one load of each until Release (or its end), so instancing meanwhile finds
// their resources decoded and costs only the upload.
class TemplatePreload {
 public:
  explicit TemplatePreload(SceneTemplateSource& templates) : templates(templates) {}
  ~TemplatePreload() { Release(); }
  TemplatePreload(const TemplatePreload&) = delete;
  TemplatePreload& operator=(const TemplatePreload&) = delete;

  // Starts loading names (after an earlier preload is released); when no
  // thread can be started they load here, before it returns.
  void Start(std::vector<std::string> names);
  // Waits until every template of the preload is loaded.
  void Wait();
  // Waits, then gives back the loads the preload holds.
  void Release();

 private:
  void LoadAll();

  SceneTemplateSource& templates;
  std::vector<std::string> names;  // the worker's until Wait
  std::thread worker;
};
