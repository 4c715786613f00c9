#pragma once

#include <string>

// "%dd %02dh", "%dh %02dm", "%dm %02ds" or "%ds" by the largest non-zero unit.
std::string FormatDuration(int seconds);
// Letters, digits and "-._~" copied, a blank as "+", every other byte as "%xx" (lower-case hex).
std::string UrlEncode(const std::string& text);
// Appends "&" (when query is not empty), key, "=" and the encoded value; nothing when key or value is null.
void AppendQueryParam(std::string& query, const char* key, const char* value);
// Milliseconds as "%d:%02d:%02d" (minutes, seconds, hundredths) from one minute on, else "%d:%02d";
// a negative time shows as 0.
std::string FormatRunTime(int milliseconds);
// The characters a display name may keep: ASCII letters, digits and
// " !#'()+,-./:;=?@[\]_". Every other byte goes, so a name read as UTF-8 loses
// each character outside ASCII whole.
std::string KeepNameCharacters(const std::string& text);
