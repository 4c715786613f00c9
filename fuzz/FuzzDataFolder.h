#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/filesystem/FileSystem.h"

// A private data folder for a harness (removed when the process exits) with
// subFolder made inside it, and a file system that reads it. Called once from
// LLVMFuzzerInitialize; the file system lives for the whole run.
inline FileSystem* StartFuzzDataFolder(const char* harness, const char* subFolder, std::string& root) {
  static std::string removedAtExit;
  root = (std::filesystem::temp_directory_path() / (std::string("vg_fuzz_") + harness + "_" + std::to_string(getpid())))
             .string();
  std::filesystem::create_directories(root + "/" + subFolder);
  removedAtExit = root;
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(removedAtExit, ignored);
  });
  FileSystem* files = new FileSystem();
  files->AddResourcePath(root.c_str());
  return files;
}
