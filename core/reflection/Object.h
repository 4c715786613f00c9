#pragma once

class ClassDescriptor;

// Declares the reflection members of a class derived from CObject. The class
// defines StaticClass() in its source file (one function-local descriptor).
#define VG_REFLECTED_CLASS(ClassName)                                             \
 public:                                                                          \
  static ClassDescriptor& StaticClass();                                          \
  ClassDescriptor* GetClassDescriptor() const override { return &StaticClass(); } \
  const char* GetClassName() const override;                                      \
                                                                                  \
 private:

// The root of every reflected class.
class CObject {
 public:
  CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  static ClassDescriptor& StaticClass();
  // The descriptor of the object's most derived class.
  virtual ClassDescriptor* GetClassDescriptor() const { return &StaticClass(); }
  virtual const char* GetClassName() const;
  // Also removes the object from the instance list of the class that created it.
  virtual ~CObject();
  // A hook with one argument that no class uses; kept so every class has it.
  virtual void Hook(void* argument);

  // Whether the object's class is base or derives from it: the safe down-cast test.
  bool IsA(const ClassDescriptor& base) const;

 private:
  friend class ClassDescriptor;
  // The class whose factory made this object (its instances list holds it), or null.
  ClassDescriptor* createdBy = nullptr;
};

// A checked down-cast: the object as T when its class is T or derives from it, else null.
template <typename T>
T* ObjectCast(CObject* object) {
  return object && object->IsA(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}
template <typename T>
const T* ObjectCast(const CObject* object) {
  return object && object->IsA(T::StaticClass()) ? static_cast<const T*>(object) : nullptr;
}
