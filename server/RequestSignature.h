#pragma once

#include <string>

// The check of a signed request. The client signs the text after the base
// address and its "/" - the path and query, before "&sig=" - with HMAC-SHA1
// under the player's secret and appends "&sig=" and the 40 lower-case hex
// digits. target is the request target exactly as received ("/users/update?...").
class RequestSignature {
 public:
  static constexpr const char* kMarker = "&sig=";

  // The signed text of target (without the leading "/"), or empty when target
  // carries no signature.
  static std::string SignedText(const std::string& target);
  // Whether target carries a signature that matches secret; compared in constant time.
  static bool IsValid(const std::string& target, const std::string& secret);
  // The signature the client would append for signedText (for tests and tools).
  static std::string Sign(const std::string& signedText, const std::string& secret);
};
