// The music stream's fill with loop on: every fill ends (a stream that yields
// nothing stops instead of rewinding for ever) with whole frames inside the block.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/filesystem/FileMemory.h"
#include "engine/sound/OggStream.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OggStream stream;
  if (!stream.Open(std::make_unique<FileMemory>(data, size), "fuzz.ogg")) return 0;
  const uint32_t frameBytes = 2 * stream.Channels();
  VG_FUZZ_CHECK(frameBytes == 2 || frameBytes == 4);
  // The block of the music player; a few fills cross the end of short inputs.
  std::vector<uint8_t> block(32768);
  for (int fill = 0; fill < 4 && stream.IsOpen(); ++fill) {
    const uint32_t bytes = stream.Fill(block.data(), static_cast<uint32_t>(block.size()), true);
    VG_FUZZ_CHECK(bytes <= block.size());
    VG_FUZZ_CHECK(bytes % frameBytes == 0);
  }
  return 0;
}
