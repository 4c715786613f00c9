#include "server/DisplayName.h"

#include <cstring>

namespace {
constexpr const char* kAllowedPunctuation = " !#'()+,-./:;=?@[\\]_";

bool IsAllowed(unsigned char c) {
  if (c >= 0x80 || c == 0) return false;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::strchr(kAllowedPunctuation, c) != nullptr;
}
}  // namespace

std::string FilterDisplayName(const std::string& name) {
  std::string kept;
  for (unsigned char c : name) {
    if (kept.size() == kMaxDisplayNameLength) break;
    if (IsAllowed(c)) kept += static_cast<char>(c);
  }
  return kept.empty() ? "Anonymous" : kept;
}
