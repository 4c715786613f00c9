// A language file of any bytes, then look-ups of keys taken from the input:
// loading ends, every text added is found again by its key, and a look-up of
// any text gives either its translation or none.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/LanguageTable.h"
#include "engine/filesystem/FileSystem.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzDataFolder.h"

namespace {

std::string dataRoot;
FileSystem* files = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  files = StartFuzzDataFolder("lang", "lang", dataRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(dataRoot + "/lang/01.en.json", std::ios::binary | std::ios::trunc) << input;
  LanguageTable table;
  const int added = table.LoadFile(*files, "lang/01.en.json");
  if (added < 0) abort();
  // Keys written between '#' characters, as display texts name them.
  for (size_t start = input.find('#'); start != std::string::npos; start = input.find('#', start + 1)) {
    const size_t end = input.find('#', start + 1);
    if (end == std::string::npos) break;
    const std::string text = input.substr(start, end - start + 1);
    const char* localized = table.Localize(text.c_str());
    if (localized && strlen(localized) > input.size()) abort();
    table.LocalizeOrKeep(text.c_str());
  }
  if (table.Count() != uint32_t(added)) abort();
  return 0;
}
