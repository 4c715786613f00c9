#include "tools/vgtool/FileSystemCommands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/filesystem/FileSystem.h"
#include "tools/vgtool/VgtoolIo.h"

namespace {

// Takes "--data DIR" from the front of the arguments; false when it is missing.
bool TakeDataFolder(int& argc, char**& argv, const char*& folder) {
  if (argc < 2 || strcmp(argv[0], "--data") != 0) return false;
  folder = argv[1];
  argc -= 2;
  argv += 2;
  return true;
}

bool WriteStandardOutput(const void* bytes, size_t size) {
  return (size == 0 || fwrite(bytes, 1, size, stdout) == size) && fflush(stdout) == 0;
}

}  // namespace

int RunDataLs(int argc, char** argv) {
  const char* folder = nullptr;
  if (!TakeDataFolder(argc, argv, folder) || argc != 2) {
    fprintf(stderr, "usage: vgtool data-ls --data DIR FOLDER MASK\n");
    return 2;
  }
  FileSystem fileSystem;
  fileSystem.AddResourcePath(folder);
  FileList list;
  fileSystem.ListFiles(argv[0], argv[1], list);
  for (const FileEntry& entry : list)
    printf("%s %llu\n", entry.name.c_str(), static_cast<unsigned long long>(entry.size));
  return 0;
}

int RunDataCat(int argc, char** argv) {
  const char* folder = nullptr;
  if (!TakeDataFolder(argc, argv, folder) || argc != 1) {
    fprintf(stderr, "usage: vgtool data-cat --data DIR NAME\n");
    return 2;
  }
  FileSystem fileSystem;
  fileSystem.AddResourcePath(folder);
  uint32_t size = 0;
  std::unique_ptr<char[]> bytes = fileSystem.ReadAll(argv[0], size);
  if (!bytes) {
    fprintf(stderr, "vgtool: '%s' not found\n", argv[0]);
    return 1;
  }
  return WriteStandardOutput(bytes.get(), size) ? 0 : 1;
}

int RunZipPut(int argc, char** argv) {
  const bool truncate = argc > 0 && strcmp(argv[0], "--truncate") == 0;
  if (truncate) {
    --argc;
    ++argv;
  }
  if (argc != 3) {
    fprintf(stderr, "usage: vgtool zip-put [--truncate] ARCHIVE ENTRY FILE\n");
    return 2;
  }
  std::string contents;
  if (!ReadInputFile(argv[2], contents)) return 1;
  FileSystem fileSystem;
  if (!fileSystem.WriteToArchive(FolderNone, argv[0], argv[1], contents.data(), contents.size(), truncate)) {
    fprintf(stderr, "vgtool: unable to write '%s' to the archive '%s'\n", argv[1], argv[0]);
    return 1;
  }
  return 0;
}

int RunZipGet(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: vgtool zip-get ARCHIVE ENTRY\n");
    return 2;
  }
  FileSystem fileSystem;
  std::vector<uint8_t> buffer;
  if (!fileSystem.ReadFromArchive(FolderNone, argv[0], argv[1], buffer, FileSystem::kDefaultMaxReadSize)) {
    fprintf(stderr, "vgtool: no entry '%s' in an archive '%s'\n", argv[1], argv[0]);
    return 1;
  }
  return WriteStandardOutput(buffer.data(), buffer.size()) ? 0 : 1;
}
