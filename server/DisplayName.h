#pragma once

#include <string>

// Display names as the boards show them: read as UTF-8, only ASCII letters,
// digits and the characters " !#'()+,-./:;=?@[\]_" remain (every byte of a
// multi-byte sequence is dropped with it), cut to kMaxLength characters.
// An empty result is "Anonymous".
std::string FilterDisplayName(const std::string& name);

constexpr size_t kMaxDisplayNameLength = 32;
