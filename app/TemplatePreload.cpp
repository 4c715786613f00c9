#include "app/TemplatePreload.h"

#include "app/BackgroundLoader.h"
#include "app/SceneTemplateSource.h"

void TemplatePreload::Start(std::vector<std::string> templateNames, std::function<void()> preparation) {
  Release();
  names = std::move(templateNames);
  prepare = std::move(preparation);
  prepared = false;
  if (!BackgroundLoader::StartStdThread(worker, [this] { Run(); })) Run();
}

void TemplatePreload::WaitPrepared() {
  std::unique_lock<std::mutex> lock(preparedLock);
  preparedSignal.wait(lock, [this] { return prepared; });
}

void TemplatePreload::Wait() {
  if (worker.joinable()) worker.join();
}

void TemplatePreload::Release() {
  Wait();
  for (const std::string& name : names) templates.Unload(name.c_str());
  names.clear();
}

void TemplatePreload::Run() {
  if (prepare) prepare();
  prepare = nullptr;
  {
    std::lock_guard<std::mutex> lock(preparedLock);
    prepared = true;
  }
  preparedSignal.notify_all();
  for (const std::string& name : names) {
    templates.Load(name.c_str());
    templates.PrepareUpload(name.c_str());
  }
}
