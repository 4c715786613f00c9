#include "app/LanguageTable.h"

#include <cstring>
#include <memory>

#include "core/KeyValues.h"
#include "core/LogSystem.h"
#include "engine/filesystem/FileSystem.h"

namespace {

// Language files are small; anything larger is not one.
constexpr uint32_t kMaxLanguageFileSize = 16u << 20;

}  // namespace

uint32_t LanguageTable::Find(const char* key, bool& found) const {
  uint32_t low = 0, high = entries.Count();
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    const int order = strcmp(entries[middle].key.c_str(), key);
    if (order == 0) {
      found = true;
      return middle;
    }
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  found = false;
  return low;
}

bool LanguageTable::AddString(const char* key, const char* text) {
  if (!key || !text) return false;
  bool found = false;
  const uint32_t index = Find(key, found);
  if (found) return false;
  entries.Insert(index, Entry{key, text});
  return true;
}

const char* LanguageTable::Localize(const char* text) const {
  if (!text) return nullptr;
  bool found = false;
  const uint32_t index = Find(text, found);
  return found ? entries[index].text.c_str() : nullptr;
}

const char* LanguageTable::LocalizeOrKeep(const char* text) const {
  const char* localized = Localize(text);
  return localized ? localized : text;
}

int LanguageTable::LoadFile(FileSystem& fileSystem, const char* name) {
  // 1-2. A missing file is skipped, an empty one too with a warning; the buffer ends in a zero byte.
  uint32_t size = 0;
  std::unique_ptr<char[]> buffer = fileSystem.ReadAll(name, size, kMaxLanguageFileSize);
  if (!buffer) return 0;
  if (size == 0) {
    Log(kLogGame, kLogWarning, "LanguageTable: '%s' is empty\n", name);
    return 0;
  }
  bool complete = false;
  CKeyValues* root = CKeyValues::ParseJsonInPlace(buffer.get(), size, &complete);
  if (!root) {
    Log(kLogGame, kLogWarning, "LanguageTable: '%s' holds no JSON object\n", name);
    return 0;
  }
  if (!complete) Log(kLogGame, kLogWarning, "LanguageTable: '%s' is cut short; only its first part is used\n", name);
  // 3. Pairs with a key and a text, in order; the first definition of a key wins.
  int added = 0;
  for (const CKeyValues* child = root->FirstChild(); child; child = child->Next()) {
    if (child->Key() && child->StringValue() && AddString(child->Key(), child->StringValue())) ++added;
  }
  // 4. The tree borrows from the buffer: release it first.
  CKeyValues::ReleaseBorrowedTree(root);
  if (added == 0) Log(kLogGame, kLogWarning, "LanguageTable: '%s' holds no texts\n", name);
  Log(kLogGame, kLogVerbose, "LanguageTable: %d texts from '%s'\n", added, name);
  return added;
}

void LanguageTable::LoadLanguageFiles(FileSystem& fileSystem) {
  for (const char* name : kLanguageFiles) LoadFile(fileSystem, name);
}
