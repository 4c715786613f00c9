#pragma once

#include <cstddef>

#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/PropertyArray.h"
#include "core/reflection/PropertyDescriptor.h"
#include "engine/resources/ResourceRef.h"

class CResource;

// Kind 8: a reference to a resource of one class (a ResourceHandle member).
// Written as the resource's name cut before its first "__", or "NULL". Read by
// finding the name, through its resolution variants, in the manager of the
// declared class; with the acquire flag set and an entity or event as owner the
// member also holds a Load and an Upload reference (see AssignResource).
class PropertyResource : public PropertyDescriptor {
 public:
  PropertyResource(ClassDescriptor& (*resourceClass)(), bool acquire)
      : resourceClass(resourceClass), acquire(acquire) {}
  PropertyKind GetKind() const override { return kPropertyResource; }
  uint32_t GetSize() const override { return sizeof(ResourceHandle); }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  // Stores what the name finds (none included); false when the class has no manager.
  bool FromString(CObject* object, const char* text) const override;
  bool Equals(const CObject* a, const CObject* b) const override;

  const char* GetResourceClassName() const { return resourceClass().GetName(); }
  bool Acquires() const { return acquire; }
  PropertyResource* SetAcquire(bool flag) {
    acquire = flag;
    return this;
  }
  ResourceHandle& Handle(CObject* object) const { return Member<ResourceHandle>(object); }
  const ResourceHandle& Handle(const CObject* object) const { return Member<ResourceHandle>(object); }

 private:
  ClassDescriptor& (*resourceClass)();
  bool acquire;
};

// Kind 9 over a ResourceHandleArray member: a list of references, each element
// read and written like a kind 8 member.
class PropertyResourceArray : public PropertyArray {
 public:
  PropertyResourceArray(ClassDescriptor& (*resourceClass)(), bool acquire)
      : resourceClass(resourceClass), acquire(acquire) {}
  uint32_t GetSize() const override { return sizeof(ResourceHandleArray); }
  bool Equals(const CObject* a, const CObject* b) const override;
  uint32_t ElementCount(const CObject* object) const override { return Items(object).Count(); }
  void Resize(CObject* object, uint32_t count) const override;
  bool SetElement(CObject* object, uint32_t index, const char* text) const override;
  char* ElementToString(const CObject* object, uint32_t index, char* buffer, size_t size) const override;

  const char* GetResourceClassName() const { return resourceClass().GetName(); }
  ResourceHandleArray& Items(CObject* object) const { return Member<ResourceHandleArray>(object); }
  const ResourceHandleArray& Items(const CObject* object) const { return Member<ResourceHandleArray>(object); }

 private:
  ClassDescriptor& (*resourceClass)();
  bool acquire;
};

// Declarable forms for VG_PROPERTY: the member types are ResourceRef<T> and ResourceRefArray<T>.
template <typename T>
class TPropertyResource final : public PropertyResource {
 public:
  using Value = ResourceRef<T>;
  TPropertyResource() : PropertyResource(&T::StaticClass, true) {}
};

template <typename T>
class TPropertyResourceArray final : public PropertyResourceArray {
 public:
  using Value = ResourceRefArray<T>;
  TPropertyResourceArray() : PropertyResourceArray(&T::StaticClass, true) {}
};

// Points handle at the resource name finds in the manager of resourceClassName.
// When acquire is set and owner is an entity or an event, a resource that is not
// uploaded yet is logged ("%s '%s' not uploaded when creating instance"), and the
// handle takes a Load and an Upload reference. False when there is no manager.
bool AssignResource(ResourceHandle& handle, const char* resourceClassName, const char* name, bool acquire,
                    const CObject* owner);
// The text form of a reference: the name before its first "__", or "NULL".
char* WriteResourceName(const CResource* resource, char* buffer, size_t size);
