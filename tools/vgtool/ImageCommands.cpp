#include "tools/vgtool/ImageCommands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Digest.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/image/TextureImageLoader.h"

namespace {

constexpr const char* kImageInfoUsage = "usage: vgtool image-info --data DIR [--raw WIDTH HEIGHT CHANNELS] FILE\n";

struct ImageInfoArguments {
  std::string dataRoot;
  std::string fileName;
  RawImageDeclaration declared;
};

bool ParseImageInfoArguments(int argc, char** argv, ImageInfoArguments& arguments) {
  for (int i = 0; i < argc; ++i) {
    if (strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      arguments.dataRoot = argv[++i];
    } else if (strcmp(argv[i], "--raw") == 0 && i + 3 < argc) {
      arguments.declared = {atoi(argv[i + 1]), atoi(argv[i + 2]), atoi(argv[i + 3])};
      i += 3;
    } else if (argv[i][0] != '-' && arguments.fileName.empty()) {
      arguments.fileName = argv[i];
    } else {
      return false;
    }
  }
  return !arguments.dataRoot.empty() && !arguments.fileName.empty();
}

}  // namespace

// Decodes FILE, a name under the data root (loose or in one of its archives),
// read through the file system as a texture would, and prints
// "width height channels bitsPerPixel mipLevels sha1" (SHA-1 of the decoded
// pixels), or "failed".
int RunImageInfo(int argc, char** argv) {
  ImageInfoArguments arguments;
  if (!ParseImageInfoArguments(argc, argv, arguments)) {
    fputs(kImageInfoUsage, stderr);
    return 2;
  }
  FileSystem files;
  files.AddResourcePath(arguments.dataRoot.c_str());
  const ImageFileReader readUnderRoot = [&files](const char* name, std::vector<uint8_t>& contents) {
    return files.ReadFile(name, contents);
  };
  DecodedImage image;
  const bool decoded = LoadTextureImage(arguments.fileName.c_str(), readUnderRoot, arguments.declared, image);
  files.Shutdown();
  if (!decoded) {
    printf("failed\n");
    fprintf(stderr, "vgtool: '%s' does not load as a texture\n", arguments.fileName.c_str());
    return 1;
  }
  printf("%d %d %d %d %d %s\n", image.width, image.height, image.channels, image.bitsPerPixel, image.mipLevels,
         DigestToHex(Sha1(image.pixels.data(), image.pixels.size())).c_str());
  return 0;
}
