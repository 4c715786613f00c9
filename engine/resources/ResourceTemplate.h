#pragma once

#include <memory>

#include "core/GrowableArray.h"
#include "core/reflection/OwnedText.h"
#include "engine/resources/Resource.h"

class CEntity;
class CKeyValues;

// A template file: the first Load reads and parses it and loads every resource
// and nested template it names (its dependencies); uploads pass to the
// dependencies on their transitions. Instantiate builds a new entity tree from
// the parsed file and needs the template to be uploaded.
class CResourceTemplate : public CResource {
  VG_REFLECTED_CLASS(CResourceTemplate)

 public:
  CResourceTemplate() = default;
  ~CResourceTemplate() override;

  void Load() override;
  void Unload() override;
  void Upload() override;
  void PrepareUpload() override;
  void Unupload() override;
  uint64_t GetMemorySize() const override;

  // A new instance (its root), or none: when not uploaded (logged), or when the
  // file describes nothing usable.
  CEntity* Instantiate();

  void SetFileName(const char* name) { fileName.Set(name); }
  const char* FileName() const { return fileName.CStr(); }
  // The parsed entries while loaded, else none.
  const CKeyValues* Tree() const { return tree; }
  const GrowableArray<CResource*>& Dependencies() const { return dependencies; }

 private:
  void Read();
  void Free();

  OwnedText fileName;
  std::unique_ptr<char[]> bytes;
  uint32_t byteCount = 0;
  CKeyValues* tree = nullptr;
  GrowableArray<CResource*> dependencies;
  bool preparing = false;  // guards PrepareUpload against templates that reach themselves
};
