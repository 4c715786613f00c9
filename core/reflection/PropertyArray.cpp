#include "core/reflection/PropertyArray.h"

#include <cstring>

char* PropertyArray::ToString(const CObject* object, char* buffer, size_t size) const {
  if (size == 0) return buffer;
  buffer[0] = '\0';
  size_t used = 0;
  const uint32_t count = ElementCount(object);
  for (uint32_t i = 0; i < count; ++i) {
    char element[256];
    ElementToString(object, i, element, sizeof(element));
    const char* parts[2] = {i > 0 ? ", " : "", element};
    for (const char* part : parts) {
      const size_t length = strlen(part);
      if (used + length >= size) return buffer;
      memcpy(buffer + used, part, length + 1);
      used += length;
    }
  }
  return buffer;
}
