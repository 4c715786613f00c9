#include "tools/vgtool/SoundCommands.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/filesystem/FileSystem.h"
#include "engine/sound/SoundFileDecoder.h"

// Decodes NAME, a sound or music file under the data root (loose or in one of
// its archives), as a sound buffer would, and prints
// "channels bits rate frames duration_ms", or "failed".
int RunSoundInfo(int argc, char** argv) {
  std::string dataRoot, fileName;
  for (int i = 0; i < argc; ++i) {
    if (strcmp(argv[i], "--data") == 0 && i + 1 < argc)
      dataRoot = argv[++i];
    else if (argv[i][0] != '-' && fileName.empty())
      fileName = argv[i];
    else
      dataRoot.clear(), i = argc;
  }
  if (dataRoot.empty() || fileName.empty()) {
    fputs("usage: vgtool sound-info --data DIR NAME\n", stderr);
    return 2;
  }
  FileSystem files;
  files.AddResourcePath(dataRoot.c_str());
  DecodedSound sound;
  const bool decoded = DecodeSoundFile(files, fileName.c_str(), sound);
  files.Shutdown();
  if (!decoded) {
    printf("failed\n");
    return 1;
  }
  printf("%u %u %u %u %ld\n", sound.channels, sound.bits, sound.frequency, sound.Frames(),
         std::lround(sound.DurationSeconds() * 1000.0));
  return 0;
}
