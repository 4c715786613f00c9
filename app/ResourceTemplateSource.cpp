#include "app/ResourceTemplateSource.h"

#include "core/LogSystem.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/resources/ResourceTemplate.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"

CResourceTemplate* ResourceTemplateSource::Find(const char* name) {
  TResourceManager<CResourceTemplate>* templates = ResourceRegistry::Instance().Templates();
  return templates && name ? templates->FindTyped(name) : nullptr;
}

void ResourceTemplateSource::Load(const char* name) {
  if (CResourceTemplate* resource = Find(name)) resource->Load();
}

void ResourceTemplateSource::Unload(const char* name) {
  if (CResourceTemplate* resource = Find(name)) resource->Unload();
}

void ResourceTemplateSource::Upload(const char* name) {
  if (CResourceTemplate* resource = Find(name)) resource->Upload();
}

void ResourceTemplateSource::Unupload(const char* name) {
  if (CResourceTemplate* resource = Find(name)) resource->Unupload();
}

void ResourceTemplateSource::PrepareUpload(const char* name) {
  if (CResourceTemplate* resource = Find(name)) resource->PrepareUpload();
}

CEntity* ResourceTemplateSource::Instantiate(const char* name) {
  CResourceTemplate* resource = Find(name);
  if (!resource) {
    Log(kLogResource, kLogDetailError, "Res: '%s' not uploaded\n", name ? name : "");
    return nullptr;
  }
  CEntity* instance = resource->Instantiate();
  if (!instance) return nullptr;
  instance->m_templateName.Set(name);
  StartTree(instance);
  return instance;
}
