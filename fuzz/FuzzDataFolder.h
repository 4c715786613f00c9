#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/filesystem/FileSystem.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/ResourceRegistry.h"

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

// Points the resource registry at files and starts it (once per harness).
inline void StartFuzzResources(FileSystem* files) {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  registry.SetFileSystem(files);
  registry.Start();
}

// Stops the fuzzer when any resource is still held once nothing uses it.
inline void CheckResourceCountsBalanced() {
  ResourceRegistry& registry = ResourceRegistry::Instance();
  for (uint32_t m = 0; m < registry.ManagerCount(); ++m)
    for (uint32_t i = 0; i < registry.ManagerAt(m)->Count(); ++i) {
      const CResource* resource = registry.ManagerAt(m)->At(i);
      if (resource->LoadCount() != 0 || resource->UploadCount() != 0) {
        fprintf(stderr, "%s '%s' left with L=%d U=%d\n", resource->GetClassName(), resource->GetName(),
                resource->LoadCount(), resource->UploadCount());
        abort();
      }
    }
}
