// Board answers as the network brings them: what is kept is at most a full
// board of entries with a plain user id, a short name of allowed characters
// and whole-number fields, each written back as JSON and read again alike.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "fuzz/FuzzCheck.h"
#include "online/ServerReplies.h"

namespace {

void CheckEntry(const CKeyValues* entry) {
  VG_FUZZ_CHECK(entry->Type() == KeyValueType::Object);
  VG_FUZZ_CHECK(ServerReplies::IsValidUserId(entry->GetString("uid")));
  const char* name = entry->GetString("name");
  VG_FUZZ_CHECK(name && strlen(name) <= ServerReplies::kMaxNameBytes);
  for (const char* c = name; *c; ++c) VG_FUZZ_CHECK(static_cast<unsigned char>(*c) < 0x80 && *c >= ' ');
  VG_FUZZ_CHECK(entry->GetInt("time", 0) > 0);
  VG_FUZZ_CHECK(entry->FindChild("ts") && entry->FindChild("ts")->Type() == KeyValueType::Int);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CKeyValues* scores = ServerReplies::ParseBoard(std::vector<uint8_t>(data, data + size));
  if (!scores) return 0;
  VG_FUZZ_CHECK(scores->Type() == KeyValueType::Array || scores->ChildCount() == 0);
  VG_FUZZ_CHECK(scores->ChildCount() <= ServerReplies::kMaxBoardEntries);
  for (const CKeyValues* entry = scores->FirstChild(); entry; entry = entry->Next()) CheckEntry(entry);
  std::string json;
  scores->SetKey(nullptr);  // written as a bare list, as the server sends it
  CKeyValues::WriteJson(json, scores, true);
  CKeyValues* again = ServerReplies::ParseBoard(std::vector<uint8_t>(json.begin(), json.end()));
  VG_FUZZ_CHECK(again && again->ChildCount() == scores->ChildCount());
  CKeyValues::Destroy(again);
  CKeyValues::Destroy(scores);
  return 0;
}
