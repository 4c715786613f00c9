// Registration answers as the network brings them: accepted only with a
// plain user id and a printable secret, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "online/ServerReplies.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> body(data, data + size);
  std::string uid, secret;
  if (!ServerReplies::ParseRegistration(body, uid, secret)) return 0;
  VG_FUZZ_CHECK(ServerReplies::IsValidUserId(uid.c_str()));
  VG_FUZZ_CHECK(!secret.empty() && secret.size() <= ServerReplies::kMaxSecretLength);
  for (char c : secret) VG_FUZZ_CHECK(c > ' ' && c < 0x7f);
  return 0;
}
