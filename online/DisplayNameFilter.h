#pragma once

#include <string>

// The characters a name taken from an outside service may keep when it is
// shown as a display name: code points below 256 that are ASCII letters or
// digits, or one of  ! # ' ( ) + , - . / : ; = ? @ [ \ ] _ and the space.
// Everything else is dropped; text that is not UTF-8 is read up to the first
// broken sequence.
std::string FilterDisplayName(const char* text);
