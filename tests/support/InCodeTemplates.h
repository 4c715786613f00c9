#pragma once

#include "app/SceneTemplateSource.h"

// A template source whose instances are built in code: loading and uploading are
// nothing, Instantiate is the subclass's.
class InCodeTemplates : public SceneTemplateSource {
 public:
  void Load(const char*) override {}
  void Unload(const char*) override {}
  void Upload(const char*) override {}
  void Unupload(const char*) override {}
};
