/*
 * Filters first and cuts afterwards, so dropped characters do not use up the length limit.
 */
#include "server/DisplayName.h"

#include "core/TextFunctions.h"

std::string FilterDisplayName(const std::string& name) {
  std::string kept = KeepNameCharacters(name);
  if (kept.size() > kMaxDisplayNameLength) kept.resize(kMaxDisplayNameLength);
  return kept.empty() ? "Anonymous" : kept;
}
