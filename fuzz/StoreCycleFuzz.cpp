// The player store's whole cycle: any entry text is loaded as a store, edited
// the way the game edits it (counters, settings and per-level values at paths
// taken from the input), saved and loaded again. The saved text always parses,
// its checksum matches, and the edits read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/KeyValues.h"
#include "engine/filesystem/FileSystem.h"
#include "fuzz/FuzzCheck.h"
#include "online/KeyValueStore.h"

namespace {

constexpr const char* kName = "voidglide.dat";
std::string folder;
FileSystem* files = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  folder = (std::filesystem::temp_directory_path() / ("vg_fuzz_store_" + std::to_string(getpid()))).string() + "/";
  std::filesystem::create_directories(folder);
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  files = new FileSystem();
  files->Init(folder.c_str(), folder.c_str(), folder.c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove(entry, ignored);
  // The input is the store's entry text up to a zero byte, then a path to edit.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  const std::string text = input.substr(0, split);
  std::string path = split == std::string::npos ? "level/101/best_time" : input.substr(split + 1);
  path = path.substr(0, path.find('\0'));  // paths are C strings
  if (path.size() > 200) path.resize(200);
  // The game never writes the root itself: a path names at least one member.
  if (path.find_first_not_of("/\\") == std::string::npos) return 0;
  if (!files->WriteToArchive(FolderDocuments, kName, kName, text.data(), text.size(), true)) return 0;

  KeyValueStore store(*files, FolderDocuments, kName);
  store.Load();
  CKeyValues* tree = store.Tree();
  tree->AddIntAt("stats/count", 1);
  tree->SetIntAt("config/world", 3);
  tree->SetIntAt(path.c_str(), 1234);
  const int32_t count = tree->GetInt("stats/count", 0);
  const int32_t edited = tree->GetInt(path.c_str(), 0);
  const int32_t world = tree->GetInt("config/world", 0);
  store.MarkModified();
  if (!store.Save()) return 0;

  std::vector<uint8_t> saved;
  if (!files->ReadFromArchive(FolderDocuments, kName, kName, saved, KeyValueStore::kMaxEntrySize)) abort();
  bool matches = false;
  CKeyValues* parsed =
      KeyValueStore::ParseStoreText(reinterpret_cast<const char*>(saved.data()), saved.size(), matches);
  if (!parsed || !matches) {
    fprintf(stderr, "a saved store does not load back:\n%.*s\n", int(saved.size()), saved.data());
    abort();
  }
  CKeyValues::Destroy(parsed);
  KeyValueStore again(*files, FolderDocuments, kName);
  if (!again.Load()) abort();
  if (again.Tree()->GetInt("stats/count", 0) != count) abort();
  if (again.Tree()->GetInt("config/world", 0) != world) abort();
  if (again.Tree()->GetInt(path.c_str(), 0) != edited) abort();
  return 0;
}
