#include "engine/resources/ResourceTemplate.h"

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "core/reflection/ClassDescriptor.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/TemplateInstancing.h"

VG_DEFINE_REFLECTED_CLASS(CResourceTemplate, nullptr)

namespace {

// The templates whose first Load is running on this thread, outermost first. A
// template that includes one of them (a ring of templates) does not take a
// reference on it: the reference would keep the ring loaded forever.
thread_local GrowableArray<const CResource*> loading;

}  // namespace

// Dependencies are not released here: at shutdown the managers destroy every
// resource anyway, and the dependencies may already be gone.
CResourceTemplate::~CResourceTemplate() { CKeyValues::Destroy(tree); }

void CResourceTemplate::Load() {
  if (!CountLoad()) return;
  loading.Append(this);
  Read();
  for (CResource* dependency : dependencies) dependency->Load();
  loading.RemoveAt(loading.Count() - 1);
}

void CResourceTemplate::Unload() {
  if (!CountUnload()) return;
  for (CResource* dependency : dependencies) dependency->Unload();
  Free();
}

void CResourceTemplate::Upload() {
  if (!CountUpload()) return;
  for (CResource* dependency : dependencies) dependency->Upload();
}

void CResourceTemplate::PrepareUpload() {
  if (preparing || UploadCount() > 0) return;
  preparing = true;
  for (CResource* dependency : dependencies) dependency->PrepareUpload();
  preparing = false;
}

void CResourceTemplate::Unupload() {
  if (!CountUnupload()) return;
  for (CResource* dependency : dependencies) dependency->Unupload();
}

void CResourceTemplate::Read() {
  Free();
  bytes = ResourceRegistry::Instance().Files().ReadAll(fileName.CStr(), byteCount);
  if (!bytes) {
    Log(kLogResource, kLogDetailError, "Can't read template '%s' ('%s')\n", GetName(), fileName.CStr());
    return;
  }
  tree = CKeyValues::ReadText(bytes.get(), byteCount);
  if (!tree) Log(kLogResource, kLogWarning, "Template '%s' ('%s') holds no entries\n", GetName(), fileName.CStr());
  for (const CKeyValues* entry = tree; entry; entry = entry->Next()) CollectTemplateDependencies(dependencies, entry);
  for (const CResource* outer : loading) dependencies.Remove(const_cast<CResource*>(outer));
}

void CResourceTemplate::Free() {
  CKeyValues::Destroy(tree);
  tree = nullptr;
  bytes.reset();
  byteCount = 0;
  dependencies.Clear();
}

uint64_t CResourceTemplate::GetMemorySize() const { return 16 + byteCount; }

CEntity* CResourceTemplate::Instantiate() {
  if (UploadCount() < 1) {
    Log(kLogResource, kLogDetailError, "Res: '%s' not uploaded\n", GetName());
    return nullptr;
  }
  return InstantiateTree(tree);
}
