#pragma once

#include <cstdint>
#include <type_traits>

#include "core/GrowableArray.h"
#include "core/reflection/OwnedText.h"

class CObject;
class PropertyDescriptor;
class MethodDescriptor;

// The run-time description of one reflected class. One per class, created on
// first use and kept until the process ends; it owns its properties and methods.
class ClassDescriptor {
 public:
  // declare, when given, adds the class's own properties and methods once, at creation.
  ClassDescriptor(const char* name, bool abstract, void (*declare)(ClassDescriptor&));
  virtual ~ClassDescriptor();
  ClassDescriptor(const ClassDescriptor&) = delete;
  ClassDescriptor& operator=(const ClassDescriptor&) = delete;

  // A new object of the class, appended to instances; none for an abstract class.
  virtual CObject* CreateInstance();
  virtual uint32_t GetInstanceSize() const = 0;
  virtual bool IsAbstract() const { return abstract; }

  const char* GetName() const { return name.CStr(); }
  ClassDescriptor* GetParent() const { return parent; }
  const GrowableArray<PropertyDescriptor*>& Properties() const { return properties; }
  const GrowableArray<MethodDescriptor*>& Methods() const { return methods; }
  const GrowableArray<CObject*>& Instances() const { return instances; }

 protected:
  virtual CObject* Construct() = 0;

 private:
  friend class MetaMgr;
  friend class CObject;

  OwnedText name;
  ClassDescriptor* parent = nullptr;
  GrowableArray<PropertyDescriptor*> properties;
  GrowableArray<MethodDescriptor*> methods;
  GrowableArray<CObject*> instances;
  bool abstract;
};

// The descriptor of class T; T's factory is plain `new T`.
template <typename T>
class TClassDescriptor final : public ClassDescriptor {
 public:
  TClassDescriptor(const char* name, void (*declare)(ClassDescriptor&), bool abstract = std::is_abstract_v<T>)
      : ClassDescriptor(name, abstract, declare) {}
  uint32_t GetInstanceSize() const override { return sizeof(T); }

 protected:
  CObject* Construct() override {
    if constexpr (std::is_abstract_v<T>)
      return nullptr;
    else
      return new T();
  }
};

// Defines the reflection members declared by VG_REFLECTED_CLASS. declare (a function
// taking ClassDescriptor&, or nullptr) adds the class's own properties and methods.
#define VG_DEFINE_REFLECTED_CLASS(ClassName, declare)                   \
  ClassDescriptor& ClassName::StaticClass() {                           \
    static TClassDescriptor<ClassName> descriptor(#ClassName, declare); \
    return descriptor;                                                  \
  }                                                                     \
  const char* ClassName::GetClassName() const { return #ClassName; }

// The same for a class that is never instanced by name although it has no pure
// virtual function: the families that only group their variants.
#define VG_DEFINE_ABSTRACT_REFLECTED_CLASS(ClassName, declare)                \
  ClassDescriptor& ClassName::StaticClass() {                                 \
    static TClassDescriptor<ClassName> descriptor(#ClassName, declare, true); \
    return descriptor;                                                        \
  }                                                                           \
  const char* ClassName::GetClassName() const { return #ClassName; }
