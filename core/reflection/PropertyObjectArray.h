#pragma once

#include <cstdio>

#include "core/GrowableArray.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/MetaMgr.h"
#include "core/reflection/PropertyArray.h"

// Kind 9 over a list of reflected objects of class T held by value in their owner
// (a controller's tracks and events). Templates give one block per element with the
// element's properties. The list owns its elements (kept as pointers so that they
// keep their address while it grows); its owner destroys them.
template <typename T>
class TPropertyObjectArray final : public PropertyArray {
 public:
  using Value = GrowableArray<T*>;
  uint32_t GetSize() const override { return sizeof(Value); }
  // Equal when both hold as many elements and each pair has equal properties.
  bool Equals(const CObject* a, const CObject* b) const override {
    const Value& left = Member<Value>(a);
    const Value& right = Member<Value>(b);
    if (left.Count() != right.Count()) return false;
    for (uint32_t i = 0; i < left.Count(); ++i)
      if (!ElementsEqual(left[i], right[i])) return false;
    return true;
  }
  uint32_t ElementCount(const CObject* object) const override { return Member<Value>(object).Count(); }
  void Resize(CObject* object, uint32_t count) const override {
    Value& elements = Member<Value>(object);
    for (T* element : elements) delete element;
    elements.Clear();
    for (uint32_t i = 0; i < count; ++i) elements.Append(new T());
  }
  // Elements are objects: they are never read from one text.
  bool SetElement(CObject*, uint32_t, const char*) const override { return false; }
  char* ElementToString(const CObject*, uint32_t, char* buffer, size_t size) const override {
    if (size) snprintf(buffer, size, "%s", T::StaticClass().GetName());
    return buffer;
  }
  CObject* ElementObject(CObject* object, uint32_t index) const override {
    Value& elements = Member<Value>(object);
    return index < elements.Count() ? elements[index] : nullptr;
  }

 private:
  static bool ElementsEqual(const T* a, const T* b) {
    GrowableArray<PropertyDescriptor*> properties;
    MetaMgr::CollectProperties(&T::StaticClass(), properties);
    for (const PropertyDescriptor* property : properties)
      if (!property->Equals(a, b)) return false;
    return true;
  }
};
