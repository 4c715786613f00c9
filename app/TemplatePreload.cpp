#include "app/TemplatePreload.h"

#include "app/BackgroundLoader.h"
#include "app/SceneTemplateSource.h"

void TemplatePreload::Start(std::vector<std::string> templateNames) {
  Release();
  names = std::move(templateNames);
  if (!BackgroundLoader::StartStdThread(worker, [this] { LoadAll(); })) LoadAll();
}

void TemplatePreload::Wait() {
  if (worker.joinable()) worker.join();
}

void TemplatePreload::Release() {
  Wait();
  for (const std::string& name : names) templates.Unload(name.c_str());
  names.clear();
}

void TemplatePreload::LoadAll() {
  for (const std::string& name : names) templates.Load(name.c_str());
}
