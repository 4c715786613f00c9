#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/filesystem/File.h"

// A file over bytes held in memory: decoders read it like any data file (the
// fuzz harnesses and the tests hand them generated or mutated files this way).
class FileMemory : public File {
 public:
  explicit FileMemory(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  FileMemory(const uint8_t* data, size_t size) : bytes(data, data + size) {}

  void Seek(uint32_t offset) override;
  uint32_t Tell() override { return position; }
  int32_t Read(void* buffer, uint32_t count) override;
  uint32_t Size() override { return static_cast<uint32_t>(bytes.size()); }

 private:
  std::vector<uint8_t> bytes;
  uint32_t position = 0;
};
