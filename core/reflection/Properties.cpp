#include "core/reflection/Properties.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/LogSystem.h"
#include "core/reflection/MetaMgr.h"

namespace {

char* WriteText(char* buffer, size_t size, const char* text) {
  if (size == 0) return buffer;
  snprintf(buffer, size, "%s", text);
  return buffer;
}

// A colour channel in 0..1 as a byte: times 255, truncated, clamped to 0..255.
uint32_t ChannelByte(float channel) {
  const float scaled = channel * 255.0f;
  if (!(scaled > 0.0f)) return 0;
  if (scaled >= 255.0f) return 255;
  return static_cast<uint32_t>(scaled);
}

}  // namespace

void AddPropertyToClass(ClassDescriptor& descriptor, PropertyDescriptor* property) {
  MetaMgr::AddProperty(descriptor, property);
}

char* PropertyBool::ToString(const CObject* object, char* buffer, size_t size) const {
  return WriteText(buffer, size, Get(object) ? "true" : "false");
}

bool PropertyBool::FromString(CObject* object, const char* text) const {
  Get(object) = text && (strcmp(text, "true") == 0 || strcmp(text, "1") == 0);
  return true;
}

template <typename T>
char* TPropertyInteger<T>::ToString(const CObject* object, char* buffer, size_t size) const {
  if (size == 0) return buffer;
  if constexpr (std::is_signed_v<T>)
    snprintf(buffer, size, "%d", static_cast<int>(this->Get(object)));
  else
    snprintf(buffer, size, "%u", static_cast<unsigned>(this->Get(object)));
  return buffer;
}

template <typename T>
bool TPropertyInteger<T>::FromString(CObject* object, const char* text) const {
  if (!text) return false;
  if constexpr (std::is_signed_v<T>) {
    int value;
    if (sscanf(text, "%d", &value) != 1) return false;
    this->Get(object) = static_cast<T>(value);
  } else {
    unsigned value;
    if (sscanf(text, "%u", &value) != 1) return false;
    this->Get(object) = static_cast<T>(value);
  }
  return true;
}

template class TPropertyInteger<int32_t>;
template class TPropertyInteger<uint32_t>;
template class TPropertyInteger<int16_t>;
template class TPropertyInteger<uint16_t>;

char* PropertyFloat::ToString(const CObject* object, char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%g", static_cast<double>(Get(object)));
  return buffer;
}

bool PropertyFloat::FromString(CObject* object, const char* text) const {
  float value;
  if (!text || sscanf(text, "%g", &value) != 1) return false;
  Get(object) = value;
  return true;
}

char* PropertyVector2::ToString(const CObject* object, char* buffer, size_t size) const {
  const Vector2& v = Get(object);
  if (size) snprintf(buffer, size, "%g;%g", static_cast<double>(v.x), static_cast<double>(v.y));
  return buffer;
}

bool PropertyVector2::FromString(CObject* object, const char* text) const {
  Vector2& v = Get(object);
  return text && sscanf(text, "%g;%g", &v.x, &v.y) >= 1;
}

char* PropertyFloat3::ToString(const CObject* object, char* buffer, size_t size) const {
  const float* f = &Member<float>(object);
  if (size)
    snprintf(buffer, size, "%g;%g;%g", static_cast<double>(f[0]), static_cast<double>(f[1]), static_cast<double>(f[2]));
  return buffer;
}

bool PropertyFloat3::FromString(CObject* object, const char* text) const {
  float* f = &Member<float>(object);
  return text && sscanf(text, "%g;%g;%g", &f[0], &f[1], &f[2]) >= 1;
}

bool PropertyFloat3::Equals(const CObject* a, const CObject* b) const {
  const float* fa = &Member<float>(a);
  const float* fb = &Member<float>(b);
  return fa[0] == fb[0] && fa[1] == fb[1] && fa[2] == fb[2];
}

char* PropertyText::ToString(const CObject* object, char* buffer, size_t size) const {
  return WriteText(buffer, size, Get(object).CStr());
}

bool PropertyText::FromString(CObject* object, const char* text) const {
  Get(object).Set(text);
  return true;
}

uint32_t PropertyColor::ToArgb(const Color& c) {
  return (ChannelByte(c.a) << 24) | (ChannelByte(c.r) << 16) | (ChannelByte(c.g) << 8) | ChannelByte(c.b);
}

Color PropertyColor::FromArgb(uint32_t argb) {
  return Color(static_cast<float>((argb >> 16) & 0xff) / 255.0f, static_cast<float>((argb >> 8) & 0xff) / 255.0f,
               static_cast<float>(argb & 0xff) / 255.0f, static_cast<float>((argb >> 24) & 0xff) / 255.0f);
}

char* PropertyColor::ToString(const CObject* object, char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%x", ToArgb(Get(object)));
  return buffer;
}

bool PropertyColor::FromString(CObject* object, const char* text) const {
  if (!text) return false;
  Color& color = Get(object);
  float r, g, b;
  if (sscanf(text, "%g;%g;%g", &r, &g, &b) == 3) {
    color.r = r;
    color.g = g;
    color.b = b;
    return true;
  }
  // Wider texts keep their low 32 bits rather than overflowing the scan.
  unsigned long long argb;
  if (sscanf(text, "%llx", &argb) != 1) return false;
  color = FromArgb(static_cast<uint32_t>(argb));
  return true;
}

char* PropertyEnum::ToString(const CObject* object, char* buffer, size_t size) const {
  if (size) snprintf(buffer, size, "%d", static_cast<int>(Get(object)));
  return buffer;
}

bool PropertyEnum::FromString(CObject* object, const char* text) const {
  int value;
  if (!text || sscanf(text, "%d", &value) != 1) return false;
  Get(object) = value;
  return true;
}

PropertyEnum* PropertyEnum::SetLabels(const char* const* labels, uint32_t count) {
  valueLabels = labels;
  labelCount = count;
  return this;
}

char* PropertyObject::ToString(const CObject* object, char* buffer, size_t size) const {
  const CObject* held = GetObject(object);
  return WriteText(buffer, size, held ? held->GetClassName() : "NULL");
}

bool PropertyObject::FromString(CObject*, const char*) const { return false; }

bool PropertyObject::Equals(const CObject* a, const CObject* b) const {
  const CObject* heldA = GetObject(a);
  const CObject* heldB = GetObject(b);
  if (!heldA || !heldB) return heldA == heldB;
  return heldA->GetClassDescriptor() == heldB->GetClassDescriptor();
}

bool PropertyObject::Assign(CObject* owner, CObject* value) const {
  if (!value) return false;
  if (IsEmbedded() || !value->IsA(GetDeclaredClass())) {
    Log(kLogCore, kLogError, "Meta: '%s' is not a '%s' for property '%s'\n", value->GetClassName(),
        GetDeclaredClass().GetName(), GetName());
    delete value;
    return false;
  }
  Store(owner, value);
  return true;
}
