#include "engine/scene/PropertyClamp.h"

#include <cmath>

#include "core/LogSystem.h"
#include "engine/scene/Entity.h"

namespace {

void LogClamp(const CEntity* entity, const char* property, double value, double used) {
  const char* className = entity ? entity->GetClassName() : "";
  const char* name = entity ? entity->m_name.CStr() : "";
  Log(kLogEditor, kLogWarning, "%s '%s': %s %g out of range, using %g\n", className, name, property, value, used);
}

}  // namespace

int32_t ClampProperty(const CEntity* entity, const char* property, int64_t value, int32_t low, int32_t high) {
  const int64_t used = value < low ? low : (value > high ? high : value);
  if (used != value) LogClamp(entity, property, static_cast<double>(value), static_cast<double>(used));
  return static_cast<int32_t>(used);
}

float ClampProperty(const CEntity* entity, const char* property, float value, float low, float high) {
  const float used = std::isnan(value) ? low : (value < low ? low : (value > high ? high : value));
  if (used != value || std::isnan(value)) LogClamp(entity, property, value, used);
  return used;
}
