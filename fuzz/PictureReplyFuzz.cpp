// Picture answers as the network brings them: a body is taken only when its
// signature says JPEG or PNG and it decodes to an image within the limits.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "online/FriendPictureCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> body(data, data + size);
  DecodedImage image;
  const bool decoded = FriendPictureCache::DecodePicture(body, image);
  if (!FriendPictureCache::PictureExtension(body)) VG_FUZZ_CHECK(!decoded);
  CheckDecodedImage(decoded, image);
  return 0;
}
