#include "engine/resources/PropertyResource.h"

#include <cstdio>

#include "core/LogSystem.h"
#include "engine/events/Event.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceNames.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/scene/Entity.h"

namespace {

bool OwnerTakesReferences(const CObject* owner) {
  return owner && (owner->IsA(CEntity::StaticClass()) || owner->IsA(CEvent::StaticClass()));
}

}  // namespace

bool AssignResource(ResourceHandle& handle, const char* resourceClassName, const char* name, bool acquire,
                    const CObject* owner) {
  ResourceManager* manager = ResourceRegistry::Instance().FindManager(resourceClassName);
  if (!manager) return false;
  CResource* found = manager->Find(name);
  if (found && acquire && OwnerTakesReferences(owner)) {
    if (found->UploadCount() < 1)
      Log(kLogResource, kLogDetailWarning, "%s '%s' not uploaded when creating instance\n", found->GetClassName(),
          found->GetName());
    handle.SetAcquired(found);
  } else {
    handle.Set(found);
  }
  return true;
}

char* WriteResourceName(const CResource* resource, char* buffer, size_t size) {
  if (size == 0) return buffer;
  if (!resource) {
    snprintf(buffer, size, "NULL");
    return buffer;
  }
  snprintf(buffer, size, "%s", ResourceNameWithoutVariant(resource->GetName()).c_str());
  return buffer;
}

char* PropertyResource::ToString(const CObject* object, char* buffer, size_t size) const {
  return WriteResourceName(Handle(object).Get(), buffer, size);
}

bool PropertyResource::FromString(CObject* object, const char* text) const {
  return AssignResource(Handle(object), GetResourceClassName(), text ? text : "", acquire, object);
}

bool PropertyResource::Equals(const CObject* a, const CObject* b) const { return Handle(a).Get() == Handle(b).Get(); }

bool PropertyResourceArray::Equals(const CObject* a, const CObject* b) const { return Items(a) == Items(b); }

void PropertyResourceArray::Resize(CObject* object, uint32_t count) const {
  Items(object).Clear();
  Items(object).Resize(count);
}

bool PropertyResourceArray::SetElement(CObject* object, uint32_t index, const char* text) const {
  ResourceHandleArray& items = Items(object);
  if (index >= items.Count()) return false;
  return AssignResource(items[index], GetResourceClassName(), text ? text : "", acquire, object);
}

char* PropertyResourceArray::ElementToString(const CObject* object, uint32_t index, char* buffer, size_t size) const {
  const ResourceHandleArray& items = Items(object);
  return WriteResourceName(index < items.Count() ? items[index].Get() : nullptr, buffer, size);
}
