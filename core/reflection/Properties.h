#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "core/Color.h"
#include "core/Vector2.h"
#include "core/reflection/ClassDescriptor.h"
#include "core/reflection/Object.h"
#include "core/reflection/OwnedText.h"
#include "core/reflection/PropertyDescriptor.h"

// The property kinds with their text forms. Numbers are printf/scanf forms:
// a text that does not scan leaves the member unchanged.

// Common part of the kinds that hold a plain value of type T.
template <typename T>
class TValueProperty : public PropertyDescriptor {
 public:
  using Value = T;
  uint32_t GetSize() const override { return sizeof(T); }
  bool Equals(const CObject* a, const CObject* b) const override { return Get(a) == Get(b); }
  const T& Get(const CObject* object) const { return Member<T>(object); }
  T& Get(CObject* object) const { return Member<T>(object); }
};

// Kind 0: "true" or "false"; "true" and "1" read as true, every other text as false.
class PropertyBool final : public TValueProperty<bool> {
 public:
  PropertyKind GetKind() const override { return kPropertyBool; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
};

// Kind 1: decimal integers of 32 or 16 bits, signed or unsigned.
template <typename T>
class TPropertyInteger final : public TValueProperty<T> {
  static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_same_v<T, int16_t> ||
                std::is_same_v<T, uint16_t>);

 public:
  PropertyKind GetKind() const override { return kPropertyInteger; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
};
using PropertyInt = TPropertyInteger<int32_t>;
using PropertyUInt = TPropertyInteger<uint32_t>;
using PropertyInt16 = TPropertyInteger<int16_t>;
using PropertyUInt16 = TPropertyInteger<uint16_t>;

// Kind 2: "%g".
class PropertyFloat final : public TValueProperty<float> {
 public:
  PropertyKind GetKind() const override { return kPropertyFloat; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  uint32_t GetFloatCount() const override { return 1; }
};

// Kind 3: "%g;%g".
class PropertyVector2 final : public TValueProperty<Vector2> {
 public:
  PropertyKind GetKind() const override { return kPropertyVector2; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  uint32_t GetFloatCount() const override { return 2; }
};

// Kind 4: three floats "%g;%g;%g" (flare colours).
class PropertyFloat3 final : public PropertyDescriptor {
 public:
  using Value = float[3];
  PropertyKind GetKind() const override { return kPropertyFloat3; }
  uint32_t GetSize() const override { return sizeof(Value); }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  bool Equals(const CObject* a, const CObject* b) const override;
  uint32_t GetFloatCount() const override { return 3; }
};

// Kind 6: an owned text written as it is; reading replaces it with a copy.
class PropertyText final : public TValueProperty<OwnedText> {
 public:
  PropertyKind GetKind() const override { return kPropertyText; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
};

// Kind 7: written "%x" of the 32-bit AARRGGBB value (each channel times 255,
// truncated and clamped). Read as "r;g;b" floats keeping alpha when exactly three
// numbers scan, otherwise as hexadecimal AARRGGBB.
class PropertyColor final : public TValueProperty<Color> {
 public:
  PropertyKind GetKind() const override { return kPropertyColor; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  uint32_t GetFloatCount() const override { return 4; }

  static uint32_t ToArgb(const Color& color);
  static Color FromArgb(uint32_t argb);
};

// Kind 13: a signed 32-bit value written "%d"; the labels only name values for display.
class PropertyEnum final : public TValueProperty<int32_t> {
 public:
  PropertyKind GetKind() const override { return kPropertyEnum; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  // labels is a static array of count texts naming the values 0..count-1.
  PropertyEnum* SetLabels(const char* const* labels, uint32_t count);
  uint32_t GetLabelCount() const { return labelCount; }

 private:
  const char* const* valueLabels = nullptr;
  uint32_t labelCount = 0;
};

// Kind 10: a reflected object, either owned through a pointer or embedded in the
// owner. Written as its class name or "NULL"; never read from text: templates
// create the object and hand it to Assign.
class PropertyObject : public PropertyDescriptor {
 public:
  explicit PropertyObject(ClassDescriptor& (*declaredClass)()) : declaredClass(declaredClass) {}
  PropertyKind GetKind() const override { return kPropertyObject; }
  char* ToString(const CObject* object, char* buffer, size_t size) const override;
  bool FromString(CObject* object, const char* text) const override;
  bool Equals(const CObject* a, const CObject* b) const override;

  // The class every object of the member must derive from.
  ClassDescriptor& GetDeclaredClass() const { return declaredClass(); }
  virtual bool IsEmbedded() const = 0;
  // The object the member holds (the embedded one, or the pointed-to one), or null.
  virtual CObject* GetObject(CObject* owner) const = 0;
  const CObject* GetObject(const CObject* owner) const { return GetObject(const_cast<CObject*>(owner)); }
  // Takes ownership of a newly created value for a pointer member: stored (replacing and
  // destroying the previous one) when its class derives from the declared class, otherwise
  // destroyed with a log line, leaving the member as it was. Embedded members refuse
  // (and destroy) every value. Returns whether it was stored.
  bool Assign(CObject* owner, CObject* value) const;

 protected:
  virtual void Store(CObject* owner, CObject* value) const = 0;

 private:
  ClassDescriptor& (*declaredClass)();
};

// A pointer member of type T*, owned by the object.
template <typename T>
class TPropertyObjectPointer final : public PropertyObject {
 public:
  using Value = T*;
  TPropertyObjectPointer() : PropertyObject(&T::StaticClass) {}
  uint32_t GetSize() const override { return sizeof(T*); }
  bool IsEmbedded() const override { return false; }
  CObject* GetObject(CObject* owner) const override { return Member<T*>(owner); }

 protected:
  void Store(CObject* owner, CObject* value) const override {
    T*& slot = Member<T*>(owner);
    delete slot;
    slot = static_cast<T*>(value);
  }
};

// A member object of type T embedded in its owner.
template <typename T>
class TPropertyObjectEmbedded final : public PropertyObject {
 public:
  using Value = T;
  TPropertyObjectEmbedded() : PropertyObject(&T::StaticClass) {}
  uint32_t GetSize() const override { return sizeof(T); }
  bool IsEmbedded() const override { return true; }
  CObject* GetObject(CObject* owner) const override { return &Member<T>(owner); }

 protected:
  void Store(CObject*, CObject*) const override {}
};

// Offset of a member inside a class with virtual functions. Reflected classes use
// single non-virtual inheritance, where the offset is fixed for every object.
#define VG_OFFSET_OF(Class, member)                                                                             \
  ([]() constexpr->uint32_t {                                                                                   \
    _Pragma("GCC diagnostic push") _Pragma(                                                                     \
        "GCC diagnostic ignored \"-Winvalid-offsetof\"") return static_cast<uint32_t>(offsetof(Class, member)); \
    _Pragma("GCC diagnostic pop")                                                                               \
  }())

// Creates a property of kind class P for a member, initialises it and adds it to
// the class's list. Returns it for SetRange, SetNumber or SetLabels.
template <typename P>
P* DeclareProperty(ClassDescriptor& descriptor, const char* name, uint32_t offset, const char* label);

// Declares a member of Class as property of kind class P; the member's type must be P's value type.
#define VG_PROPERTY(descriptor, P, Class, member, label)                                                           \
  ([&]() {                                                                                                         \
    static_assert(std::is_same_v<typename P::Value, std::remove_cvref_t<decltype(std::declval<Class&>().member)>>, \
                  "property kind does not match the member's type");                                               \
    return DeclareProperty<P>(descriptor, #member, VG_OFFSET_OF(Class, member), label);                            \
  }())

void AddPropertyToClass(ClassDescriptor& descriptor, PropertyDescriptor* property);

template <typename P>
P* DeclareProperty(ClassDescriptor& descriptor, const char* name, uint32_t offset, const char* label) {
  P* property = new P();
  property->Init(name, offset, label);
  AddPropertyToClass(descriptor, property);
  return property;
}
