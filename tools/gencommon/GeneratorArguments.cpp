#include "tools/gencommon/GeneratorArguments.h"

#include <cstdio>
#include <cstring>

bool ParseGeneratorArguments(int argc, char** argv, const char* usage, std::string& dataFolder,
                             std::vector<std::string>& recipes) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      dataFolder = argv[++i];
    else
      recipes.push_back(argv[i]);
  }
  if (!dataFolder.empty() && !recipes.empty()) return true;
  fprintf(stderr, "%s", usage);
  return false;
}
