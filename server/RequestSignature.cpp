/*
 * Recomputes a request's HMAC-SHA1 and compares it with the 40 characters that end the target.
 * MarkerPosition alone decides what counts as signed, so SignedText and IsValid cut the target at
 * the same place.
 */
#include "server/RequestSignature.h"

#include <openssl/crypto.h>

#include <cstring>

#include "core/Digest.h"

namespace {

constexpr size_t kSignatureLength = 40;

// Where the signature starts, or npos. The signature is the last thing in the
// target, so the marker is searched from the end.
size_t MarkerPosition(const std::string& target) {
  if (target.empty() || target[0] != '/') return std::string::npos;
  const size_t marker = target.rfind(RequestSignature::kMarker);
  // A marker counts only behind a '?'; without one, find gives npos, which is greater than any
  // position. In "/a?b=1&sig=" plus 40 characters the marker is at 6 and the signed text is
  // "a?b=1".
  if (marker == std::string::npos || target.find('?') > marker) return std::string::npos;
  if (target.size() - marker - std::strlen(RequestSignature::kMarker) != kSignatureLength) return std::string::npos;
  return marker;
}

}  // namespace

std::string RequestSignature::SignedText(const std::string& target) {
  const size_t marker = MarkerPosition(target);
  if (marker == std::string::npos) return {};
  return target.substr(1, marker - 1);
}

bool RequestSignature::IsValid(const std::string& target, const std::string& secret) {
  const size_t marker = MarkerPosition(target);
  if (marker == std::string::npos || secret.empty()) return false;
  const std::string expected = Sign(target.substr(1, marker - 1), secret);
  const char* given = target.c_str() + marker + std::strlen(kMarker);
  // Reads exactly 40 bytes of given; MarkerPosition has made sure that many follow the marker.
  return CRYPTO_memcmp(expected.data(), given, kSignatureLength) == 0;
}

std::string RequestSignature::Sign(const std::string& signedText, const std::string& secret) {
  return DigestToHex(HmacSha1(secret.data(), secret.size(), signedText.data(), signedText.size()));
}
