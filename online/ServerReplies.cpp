/*
 * Checks what the game server answers before the client stores it. Bodies are parsed into
 * temporary JSON trees, the accepted values are copied out and the tree is destroyed, so results
 * do not point into it. A registration is taken whole or not at all, while a board is rebuilt
 * entry by entry and loses the unusable ones. The same id checks also serve for values read back
 * from the stores.
 */
#include "online/ServerReplies.h"

#include <cstring>

#include "core/KeyValues.h"
#include "core/TextFunctions.h"

namespace {

// The parsed body; none unless it is a JSON container.
CKeyValues* ParseBody(const std::vector<uint8_t>& body) {
  if (body.empty()) return nullptr;
  return CKeyValues::ParseJson(reinterpret_cast<const char*>(body.data()), body.size());
}

bool IsPrintableAscii(const char* text, size_t maxLength) {
  size_t length = 0;
  // The length test comes before the character is accepted, so with a limit of 4 "abcd" passes and
  // "abcde" fails at its fifth character. Spaces are refused as well.
  for (; text[length]; ++length)
    if (length >= maxLength || text[length] <= ' ' || text[length] >= 0x7f) return false;
  return length > 0;
}

}  // namespace

bool ServerReplies::IsValidUserId(const char* uid) {
  if (!uid) return false;
  size_t length = 0;
  for (; uid[length]; ++length) {
    const char c = uid[length];
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed || length >= kMaxUserIdLength) return false;
  }
  return length > 0;
}

// The id stays text and is not converted, so its size cannot overflow a number. Leading zeros are
// accepted.
bool ServerReplies::IsDecimalId(const char* id, size_t maxDigits) {
  if (!id) return false;
  size_t length = 0;
  for (; id[length]; ++length)
    if (id[length] < '0' || id[length] > '9' || length >= maxDigits) return false;
  return length > 0;
}

bool ServerReplies::ParseRegistration(const std::vector<uint8_t>& body, std::string& uid, std::string& secret) {
  CKeyValues* root = ParseBody(body);
  bool valid = false;
  if (root && root->Type() == KeyValueType::Object) {
    const char* newUid = root->GetString("uid");
    const char* newSecret = root->GetString("secret");
    // Both values must pass before either output is written, so the caller's strings are unchanged
    // on failure.
    if (IsValidUserId(newUid) && newSecret && IsPrintableAscii(newSecret, kMaxSecretLength)) {
      uid = newUid;
      secret = newSecret;
      valid = true;
    }
  }
  CKeyValues::Destroy(root);
  return valid;
}

CKeyValues* ServerReplies::SanitizedEntry(const CKeyValues* entry) {
  if (!entry || entry->Type() != KeyValueType::Object) return nullptr;
  const char* uid = entry->GetString("uid");
  const char* name = entry->GetString("name");
  const CKeyValues* ts = entry->FindChild("ts");
  const CKeyValues* level = entry->FindChild("level");
  const CKeyValues* time = entry->FindChild("time");
  // Presence and type are settled here, before the IntValue calls below use these pointers.
  for (const CKeyValues* number : {ts, level, time})
    if (!number || number->Type() != KeyValueType::Int) return nullptr;
  if (!IsValidUserId(uid) || !name || time->IntValue() <= 0 || ts->IntValue() < 0 || level->IntValue() < 0)
    return nullptr;
  std::string shownName = KeepNameCharacters(name);
  if (shownName.size() > kMaxNameBytes) shownName.resize(kMaxNameBytes);
  // A new entry with the known fields alone, so whatever else the server sent does not reach the
  // cache. The caller owns it.
  auto* kept = new CKeyValues();
  kept->SetStringAt("uid", uid);
  kept->SetStringAt("name", shownName.c_str());
  kept->SetIntAt("ts", ts->IntValue());
  kept->SetIntAt("level", level->IntValue());
  kept->SetIntAt("time", time->IntValue());
  const char* sid = entry->GetString("sid");
  // The platform id is optional: a bad one is left out and the entry is still kept.
  if (IsDecimalId(sid)) kept->SetStringAt("sid", sid);
  return kept;
}

CKeyValues* ServerReplies::ParseBoard(const std::vector<uint8_t>& body) {
  CKeyValues* root = ParseBody(body);
  if (!root) return nullptr;
  auto* scores = new CKeyValues("scores");
  scores->SetArray();
  int kept = 0;
  // Noted before the tree is destroyed. It separates an empty list, which gives a valid empty
  // board, from one whose entries were all refused.
  const bool listsEntries = root->FirstChild() != nullptr;
  // The limit applies to kept entries; refused ones do not use up a place.
  for (const CKeyValues* entry = root->FirstChild(); entry && kept < kMaxBoardEntries; entry = entry->Next()) {
    CKeyValues* clean = SanitizedEntry(entry);
    if (!clean) continue;
    scores->AddChild(clean);
    ++kept;
  }
  CKeyValues::Destroy(root);
  // Entries of which none is usable are a broken answer, not an empty board.
  if (listsEntries && kept == 0) {
    CKeyValues::Destroy(scores);
    return nullptr;
  }
  return scores;
}
