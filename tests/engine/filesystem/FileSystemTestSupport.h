#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/LogCapture.h"

// A fresh folder under the system's temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, without a trailing separator.
  const std::string& Path() const { return path; }
  // Writes contents to a file below the folder (creating sub-folders) and returns its path.
  std::string Write(const std::string& relative, const std::string& contents) const;

 private:
  std::string path;
};

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes a zip archive holding the entries in order; names ending in "/" become
// folder entries. Stored uncompressed unless deflate is set.
void WriteZip(const std::string& path, const ZipEntries& entries, bool deflate = false);
// The entry names of an archive in index order (empty when it cannot be opened).
std::vector<std::string> ZipEntryNames(const std::string& path);
std::string ReadWholeFile(const std::string& path);
