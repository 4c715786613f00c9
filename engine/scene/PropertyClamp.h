#pragma once

#include <cstdint>

#include "core/Vector2.h"

class CEntity;

// Holding values read from templates to what the code can handle. Each call
// returns the value inside [low, high]; when it had to change it, one log line
// names the entity (class and name) and the property, with the value read and
// the value used. NaN becomes low.
int32_t ClampProperty(const CEntity* entity, const char* property, int64_t value, int32_t low, int32_t high);
float ClampProperty(const CEntity* entity, const char* property, float value, float low, float high);
// Both components held to [low, high]; one line for the pair.
Vector2 ClampProperty(const CEntity* entity, const char* property, Vector2 value, float low, float high);
