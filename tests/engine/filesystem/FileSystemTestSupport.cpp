/*
 * Supplies file fixtures for tests: temporary folders that remove themselves, and direct access to
 * zip archives and raw files. The zip helpers call libzip themselves, so tests can prepare and
 * inspect archives without the file system they check.
 */
#include "tests/engine/filesystem/FileSystemTestSupport.h"

#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/LogCategory.h"
#include "core/LogSystem.h"

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test processes running at the same time apart, and the counter keeps
  // folders within one process apart.
  path = (std::filesystem::temp_directory_path() /
          ("vg_fs_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++)))
             .string();
  // A crashed run with the same process id may have left this folder behind.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code error;
  // The overload with an error code is used because an exception leaving a destructor would end
  // the program.
  std::filesystem::remove_all(path, error);
}

std::string TempFolder::Write(const std::string& relative, const std::string& contents) const {
  const std::filesystem::path file = std::filesystem::path(path) / relative;
  std::filesystem::create_directories(file.parent_path());
  // The unnamed stream closes at the end of the statement, so the contents are written before the
  // path is returned.
  std::ofstream(file, std::ios::binary) << contents;
  return file.string();
}

void WriteZip(const std::string& path, const ZipEntries& entries, bool deflate) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return;
  for (const auto& [name, contents] : entries) {
    if (!name.empty() && name.back() == '/') {
      // A name ending in a slash becomes a folder entry and its contents are ignored.
      zip_dir_add(archive, name.c_str(), 0);
      continue;
    }
    // libzip does not copy the buffer, so the entries must stay alive until zip_close, which
    // writes the data.
    zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  zip_close(archive);
}

std::vector<std::string> ZipEntryNames(const std::string& path) {
  std::vector<std::string> names;
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i)
    names.push_back(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
  // Closes the archive without writing anything back.
  zip_discard(archive);
  return names;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
