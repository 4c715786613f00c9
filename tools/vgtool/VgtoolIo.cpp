#include "tools/vgtool/VgtoolIo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

bool ReadInputFile(const char* path, std::string& contents) {
  if (strcmp(path, "-") == 0) {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    contents = buffer.str();
    return true;
  }
  struct stat info;
  if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) {
    fprintf(stderr, "vgtool: '%s' is a folder, not a file\n", path);
    return false;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    fprintf(stderr, "vgtool: cannot read '%s'\n", path);
    return false;
  }
  contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (file.bad()) {
    fprintf(stderr, "vgtool: cannot read '%s'\n", path);
    return false;
  }
  return true;
}
