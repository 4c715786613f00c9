#include "engine/filesystem/FileMemory.h"

#include <algorithm>
#include <cstring>

void FileMemory::Seek(uint32_t offset) { position = std::min<uint32_t>(offset, Size()); }

int32_t FileMemory::Read(void* buffer, uint32_t count) {
  const uint32_t left = Size() - position;
  const uint32_t taken = std::min({count, left, static_cast<uint32_t>(INT32_MAX)});
  if (taken) memcpy(buffer, bytes.data() + position, taken);
  position += taken;
  return static_cast<int32_t>(taken);
}
