#include "engine/scene/PropertyClamp.h"

#include <cmath>
#include <cstdio>

#include "core/LogSystem.h"
#include "engine/scene/Entity.h"

namespace {

void LogClamp(const CEntity* entity, const char* property, const char* value, const char* used) {
  const char* className = entity ? entity->GetClassName() : "";
  const char* name = entity ? entity->m_name.CStr() : "";
  Log(kLogEditor, kLogWarning, "%s '%s': %s %s out of range, using %s\n", className, name, property, value, used);
}

void LogClamp(const CEntity* entity, const char* property, double value, double used) {
  char read[32], kept[32];
  snprintf(read, sizeof read, "%g", value);
  snprintf(kept, sizeof kept, "%g", used);
  LogClamp(entity, property, read, kept);
}

float Held(float value, float low, float high) {
  return std::isnan(value) ? low : (value < low ? low : (value > high ? high : value));
}

}  // namespace

int32_t ClampProperty(const CEntity* entity, const char* property, int64_t value, int32_t low, int32_t high) {
  const int64_t used = value < low ? low : (value > high ? high : value);
  if (used != value) LogClamp(entity, property, static_cast<double>(value), static_cast<double>(used));
  return static_cast<int32_t>(used);
}

float ClampProperty(const CEntity* entity, const char* property, float value, float low, float high) {
  const float used = Held(value, low, high);
  if (used != value || std::isnan(value)) LogClamp(entity, property, value, used);
  return used;
}

Vector2 ClampProperty(const CEntity* entity, const char* property, Vector2 value, float low, float high) {
  const Vector2 used{Held(value.x, low, high), Held(value.y, low, high)};
  if (used.x != value.x || used.y != value.y) {
    char read[64], kept[64];
    snprintf(read, sizeof read, "%g;%g", static_cast<double>(value.x), static_cast<double>(value.y));
    snprintf(kept, sizeof kept, "%g;%g", static_cast<double>(used.x), static_cast<double>(used.y));
    LogClamp(entity, property, read, kept);
  }
  return used;
}
