#include "tools/vgtool/KeyValueCommands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/KeyValues.h"
#include "tools/vgtool/VgtoolIo.h"

namespace {

struct Options {
  bool compact = false;
  bool inPlace = false;
  const char* path = nullptr;
};

// Flags (those allowed) in any order, then exactly one FILE.
bool ParseOptions(int argc, char** argv, bool allowCompact, bool allowInPlace, Options& options) {
  for (int i = 0; i < argc; ++i) {
    if (allowCompact && strcmp(argv[i], "--compact") == 0) {
      options.compact = true;
    } else if (allowInPlace && strcmp(argv[i], "--in-place") == 0) {
      options.inPlace = true;
    } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
      return false;
    } else if (options.path) {
      return false;
    } else {
      options.path = argv[i];
    }
  }
  return options.path != nullptr;
}

void PrintText(const std::string& text) { fwrite(text.data(), 1, text.size(), stdout); }

bool IsBlank(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (!isspace(static_cast<unsigned char>(text[i])) && text[i] != '\0') return false;
  return true;
}

int LineAt(const std::string& text, size_t offset) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

}  // namespace

int RunKv2Json(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, true, false, options)) {
    fprintf(stderr, "usage: vgtool kv2json [--compact] FILE\n");
    return 2;
  }
  std::string contents;
  if (!ReadInputFile(options.path, contents)) return 1;
  const char* cursor = contents.data();
  size_t remaining = contents.size();
  CKeyValues* entries = CKeyValues::ReadText(&cursor, &remaining);
  if (!IsBlank(cursor, remaining)) {
    delete entries;
    fprintf(stderr, "vgtool: '%s' is not key/value text (line %d does not read as an entry)\n", options.path,
            LineAt(contents, cursor - contents.data()));
    return 1;
  }
  CKeyValues root;
  root.SetObject();
  root.AddChild(entries);
  std::string output;
  CKeyValues::WriteJson(output, &root, options.compact);
  output.push_back('\n');
  PrintText(output);
  return 0;
}

int RunJson2Kv(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, false, false, options)) {
    fprintf(stderr, "usage: vgtool json2kv FILE\n");
    return 2;
  }
  std::string contents;
  if (!ReadInputFile(options.path, contents)) return 1;
  CKeyValues* root = CKeyValues::ParseJson(contents.data(), contents.size());
  if (!root) return 1;
  std::string output;
  CKeyValues::WriteText(output, root->FirstChild(), 0);
  delete root;
  PrintText(output);
  return 0;
}

int RunJson(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, true, true, options)) {
    fprintf(stderr, "usage: vgtool json [--in-place] [--compact] FILE\n");
    return 2;
  }
  std::string contents;
  if (!ReadInputFile(options.path, contents)) return 1;
  // std::string keeps a spare terminating byte after its size, as ParseJsonInPlace expects.
  CKeyValues* root = options.inPlace ? CKeyValues::ParseJsonInPlace(contents.data(), contents.size())
                                     : CKeyValues::ParseJson(contents.data(), contents.size());
  if (!root) return 1;
  std::string output;
  CKeyValues::WriteJson(output, root, options.compact);
  output.push_back('\n');
  if (options.inPlace)
    CKeyValues::ReleaseBorrowedTree(root);
  else
    delete root;
  PrintText(output);
  return 0;
}
