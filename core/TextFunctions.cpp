#include "core/TextFunctions.h"

#include <cctype>
#include <cstdio>
#include <cstring>

std::string FormatDuration(int seconds) {
  const int days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
  char text[64];
  if (days > 0)
    snprintf(text, sizeof text, "%dd %02dh", days, hours);
  else if (hours > 0)
    snprintf(text, sizeof text, "%dh %02dm", hours, minutes);
  else if (minutes > 0)
    snprintf(text, sizeof text, "%dm %02ds", minutes, seconds % 60);
  else
    snprintf(text, sizeof text, "%ds", seconds % 60);
  return text;
}

std::string UrlEncode(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

void AppendQueryParam(std::string& query, const char* key, const char* value) {
  if (!key || !value) return;
  if (!query.empty()) query += '&';
  query += key;
  query += '=';
  query += UrlEncode(value);
}

std::string FormatRunTime(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  const int hundredths = milliseconds / 10 % 100, seconds = milliseconds / 1000;
  char text[32];
  if (milliseconds >= 60000)
    snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 60, seconds % 60, hundredths);
  else
    snprintf(text, sizeof text, "%d:%02d", seconds, hundredths);
  return text;
}

std::string KeepNameCharacters(const std::string& text) {
  static const char kAllowedPunctuation[] = " !#'()+,-./:;=?@[\\]_";
  std::string kept;
  for (unsigned char c : text) {
    const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (letterOrDigit || (c != 0 && c < 0x80 && strchr(kAllowedPunctuation, c))) kept += static_cast<char>(c);
  }
  return kept;
}
