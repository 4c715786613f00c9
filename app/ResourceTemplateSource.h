#pragma once

#include "app/SceneTemplateSource.h"

class CResourceTemplate;

// Screens' templates from the resource registry's template manager, found by
// name through the resolution variants. Instances are started and carry the
// template's name on their root.
class ResourceTemplateSource : public SceneTemplateSource {
 public:
  void Load(const char* name) override;
  void Unload(const char* name) override;
  void Upload(const char* name) override;
  void Unupload(const char* name) override;
  void PrepareUpload(const char* name) override;
  CEntity* Instantiate(const char* name) override;
  bool Exists(const char* name) override { return Find(name) != nullptr; }

 private:
  // The template, or none (logged by the caller's operation when it matters).
  static CResourceTemplate* Find(const char* name);
};
