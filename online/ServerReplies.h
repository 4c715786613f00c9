#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CKeyValues;

// Checks of what the game server and the picture service answer. Everything
// from the network is hostile: each check gives a defined result for any bytes.
class ServerReplies {
 public:
  static constexpr size_t kMaxUserIdLength = 64;
  static constexpr size_t kMaxSecretLength = 1024;
  static constexpr int kMaxBoardEntries = 100;
  static constexpr size_t kMaxNameBytes = 32;
  static constexpr size_t kMaxPlatformIdDigits = 20;

  // The registration answer: an object whose "uid" is [A-Za-z0-9_-]{1,64} and
  // whose "secret" is a non-empty string (printable ASCII, bounded).
  static bool ParseRegistration(const std::vector<uint8_t>& body, std::string& uid, std::string& secret);
  // The entries of a board answer (a JSON array, or an object whose members
  // are the entries) that are objects with a valid "uid", a "name" string, and
  // Int "ts", "level" and "time" (time > 0); the names keep only the allowed
  // characters and at most kMaxNameBytes bytes; at most kMaxBoardEntries, in
  // order. Returns a new Array node "scores" (empty for an empty list), or none
  // when the body is no JSON container or lists entries of which none is usable.
  static CKeyValues* ParseBoard(const std::vector<uint8_t>& body);

  static bool IsValidUserId(const char* uid);
  // 1..maxDigits decimal digits and nothing else.
  static bool IsDecimalId(const char* id, size_t maxDigits = kMaxPlatformIdDigits);

 private:
  static CKeyValues* SanitizedEntry(const CKeyValues* entry);
};
