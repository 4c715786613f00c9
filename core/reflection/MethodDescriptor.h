#pragma once

#include <cstdint>
#include <type_traits>

#include "core/Color.h"
#include "core/reflection/Object.h"
#include "core/reflection/OwnedText.h"

class CObject;

// The type of a method's argument or result.
enum MethodValueType : uint32_t {
  kMethodVoid = 0,
  kMethodBool = 1,
  kMethodInt = 2,
  kMethodUInt = 3,
  kMethodFloat = 4,
  kMethodColor = 5,
  kMethodObject = 6,
};

// One argument or result of a scripted call.
struct MethodValue {
  MethodValueType type = kMethodVoid;
  bool boolValue = false;
  int32_t intValue = 0;
  uint32_t uintValue = 0;
  float floatValue = 0.0f;
  Color colorValue;
  CObject* objectValue = nullptr;
};

// A named operation that can be invoked on objects of a class: getters take no
// argument, setters one.
class MethodDescriptor {
 public:
  explicit MethodDescriptor(const char* name) : name(name) {}
  virtual ~MethodDescriptor() = default;
  MethodDescriptor(const MethodDescriptor&) = delete;
  MethodDescriptor& operator=(const MethodDescriptor&) = delete;

  virtual uint32_t GetArgumentCount() const = 0;
  // The type of argument index (kMethodVoid past the last).
  virtual MethodValueType GetArgumentType(uint32_t index) const = 0;
  virtual MethodValueType GetResultType() const = 0;
  // Calls the method on object; arguments must hold GetArgumentCount values of the
  // right types. Returns false (nothing called) when an argument type does not match.
  virtual bool Invoke(CObject* object, const MethodValue* arguments, MethodValue* result) const = 0;

  const char* GetName() const { return name.CStr(); }

 private:
  OwnedText name;
};

namespace method_detail {

template <typename T>
constexpr MethodValueType TypeOf() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<U>)
    return kMethodVoid;
  else if constexpr (std::is_same_v<U, bool>)
    return kMethodBool;
  else if constexpr (std::is_same_v<U, float>)
    return kMethodFloat;
  else if constexpr (std::is_same_v<U, Color>)
    return kMethodColor;
  else if constexpr (std::is_pointer_v<U>)
    return kMethodObject;
  else if constexpr (std::is_integral_v<U> && std::is_signed_v<U>)
    return kMethodInt;
  else if constexpr (std::is_integral_v<U>)
    return kMethodUInt;
  else
    static_assert(sizeof(U) == 0, "unsupported method value type");
}

template <typename T>
T Read(const MethodValue& value) {
  using U = std::remove_cvref_t<T>;
  constexpr MethodValueType type = TypeOf<U>();
  if constexpr (type == kMethodBool)
    return value.boolValue;
  else if constexpr (type == kMethodFloat)
    return value.floatValue;
  else if constexpr (type == kMethodColor)
    return value.colorValue;
  else if constexpr (type == kMethodObject)
    return static_cast<U>(value.objectValue);
  else if constexpr (type == kMethodInt)
    return static_cast<U>(value.intValue);
  else
    return static_cast<U>(value.uintValue);
}

template <typename T>
void Write(MethodValue& value, T&& result) {
  using U = std::remove_cvref_t<T>;
  constexpr MethodValueType type = TypeOf<U>();
  value.type = type;
  if constexpr (type == kMethodBool)
    value.boolValue = result;
  else if constexpr (type == kMethodFloat)
    value.floatValue = result;
  else if constexpr (type == kMethodColor)
    value.colorValue = result;
  else if constexpr (type == kMethodObject)
    value.objectValue = const_cast<CObject*>(static_cast<const CObject*>(result));
  else if constexpr (type == kMethodInt)
    value.intValue = static_cast<int32_t>(result);
  else
    value.uintValue = static_cast<uint32_t>(result);
}

}  // namespace method_detail

// A method bound to a member function of C with no argument or one argument.
template <typename C, typename R, typename... A>
class TMethodDescriptor final : public MethodDescriptor {
  static_assert(sizeof...(A) <= 1, "scripted methods take at most one argument");

 public:
  using Function = R (*)(C&, A...);
  TMethodDescriptor(const char* name, Function function) : MethodDescriptor(name), function(function) {}

  uint32_t GetArgumentCount() const override { return sizeof...(A); }
  MethodValueType GetArgumentType(uint32_t index) const override {
    constexpr MethodValueType types[] = {method_detail::TypeOf<A>()..., kMethodVoid};
    return index < sizeof...(A) ? types[index] : kMethodVoid;
  }
  MethodValueType GetResultType() const override { return method_detail::TypeOf<R>(); }

  bool Invoke(CObject* object, const MethodValue* arguments, MethodValue* result) const override {
    if (!object || !object->IsA(C::StaticClass())) return false;
    C& target = static_cast<C&>(*object);
    if constexpr (sizeof...(A) == 1) {
      if (!arguments || arguments[0].type != GetArgumentType(0)) return false;
    }
    if constexpr (std::is_void_v<R>) {
      function(target, method_detail::Read<A>(arguments[0])...);
      if (result) result->type = kMethodVoid;
    } else {
      R value = function(target, method_detail::Read<A>(arguments[0])...);
      if (result) method_detail::Write(*result, value);
    }
    return true;
  }

 private:
  Function function;
};

// Creates a method descriptor from a capture-less lambda or function taking the object first.
template <typename C, typename R, typename... A>
MethodDescriptor* MakeMethod(const char* name, R (*function)(C&, A...)) {
  return new TMethodDescriptor<C, R, A...>(name, function);
}
