/*
 * Turns a leaderboard's key-value tree into display rows and drops the entries that fail the
 * checks on id, time and upload stamp. ReadScoreBoardRows walks the list once in its stored order
 * and does not sort, so a row's rank is its place among the accepted entries. Names go through
 * RowDisplayName, which limits them by bytes, not by characters. Nothing is kept between calls.
 */
#include "game/menus/ScoreBoardRows.h"

#include <cstring>

#include "core/KeyValues.h"

namespace {

constexpr size_t kMaxNameBytes = 63;
constexpr size_t kLongNameBytes = 22;
constexpr size_t kShortenedNameBytes = 20;

// The largest length <= limit that ends on a character boundary of text.
size_t Utf8CutLength(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text.size();
  // text[cut] is the first byte dropped, so the cut moves back while that byte continues a
  // character (10xxxxxx). With a two-byte character at bytes 19 and 20, a limit of 20 gives 19.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return cut;
}

// An integer member: true with its value (0 when absent); false when it is
// there but of another type.
bool ReadOptionalInt(const CKeyValues* entry, const char* key, int& value) {
  const CKeyValues* member = entry->FindChild(key);
  value = 0;
  if (!member) return true;
  if (member->Type() != KeyValueType::Int) return false;
  value = member->IntValue();
  return true;
}

}  // namespace

bool IsValidBoardUid(const char* text) {
  if (!text) return false;
  const size_t length = strlen(text);
  if (length == 0 || length > 64) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = text[i];
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::string RowDisplayName(const char* name) {
  std::string shown = name ? name : "Anonymous";
  shown.resize(Utf8CutLength(shown, kMaxNameBytes));
  if (shown.size() > kLongNameBytes) {
    shown.resize(Utf8CutLength(shown, kShortenedNameBytes));
    shown += "...";
  }
  return shown;
}

std::vector<ScoreBoardRow> ReadScoreBoardRows(const CKeyValues* board, const char* ownUid, const char* ownName) {
  std::vector<ScoreBoardRow> rows;
  const CKeyValues* scores = board ? board->FindChild("scores") : nullptr;
  if (!scores || !scores->IsContainer()) return rows;
  for (const CKeyValues* entry = scores->FirstChild(); entry; entry = entry->Next()) {
    if (!entry->IsContainer()) continue;
    int time = 0;
    int ts = 0;
    if (!ReadOptionalInt(entry, "time", time) || !ReadOptionalInt(entry, "ts", ts)) continue;
    const CKeyValues* uid = entry->FindChild("uid");
    const char* uidText = uid ? uid->StringValue() : nullptr;
    if (!IsValidBoardUid(uidText) || time == 0) continue;
    ScoreBoardRow row;
    // Counted from the rows already taken: when the second of three entries is skipped, the third
    // gets rank 2.
    row.rank = static_cast<int>(rows.size()) + 1;
    row.time = time;
    row.ts = static_cast<uint32_t>(ts);
    row.uid = uidText;
    const CKeyValues* name = entry->FindChild("name");
    const char* nameText = name ? name->StringValue() : nullptr;
    // For the player's own row a null ownName shows as "Anonymous", even when the entry carries a
    // name.
    row.own = ownUid && strcmp(ownUid, uidText) == 0;
    row.name = RowDisplayName(row.own ? ownName : nameText);
    rows.push_back(std::move(row));
  }
  return rows;
}
