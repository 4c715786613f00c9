#pragma once

#include <cstring>

#include "core/KeyValues.h"
#include "engine/resources/TemplateInstancing.h"
#include "engine/scene/Entity.h"

// The tree a template text describes (key/value entries, the first the root),
// started as the game starts instances; none when the text yields no root.
inline CEntity* InstanceFromTemplateText(const char* text) {
  CKeyValues* entries = CKeyValues::ReadText(text, strlen(text));
  CEntity* instance = InstantiateTree(entries);
  CKeyValues::Destroy(entries);
  if (instance) StartTree(instance);
  return instance;
}
