#include "online/DisplayNameFilter.h"

#include <utf8proc.h>

#include <cstring>

namespace {

bool IsAllowed(utf8proc_int32_t codePoint) {
  if (codePoint >= 256) return false;
  if ((codePoint >= 'a' && codePoint <= 'z') || (codePoint >= 'A' && codePoint <= 'Z') ||
      (codePoint >= '0' && codePoint <= '9'))
    return true;
  return codePoint != 0 && strchr(" !#'()+,-./:;=?@[\\]_", static_cast<int>(codePoint)) != nullptr;
}

}  // namespace

std::string FilterDisplayName(const char* text) {
  std::string kept;
  if (!text) return kept;
  const auto* cursor = reinterpret_cast<const utf8proc_uint8_t*>(text);
  utf8proc_ssize_t remaining = static_cast<utf8proc_ssize_t>(strlen(text));
  while (remaining > 0) {
    utf8proc_int32_t codePoint = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(cursor, remaining, &codePoint);
    if (length <= 0) break;
    if (IsAllowed(codePoint)) kept.push_back(static_cast<char>(codePoint));
    cursor += length;
    remaining -= length;
  }
  return kept;
}
