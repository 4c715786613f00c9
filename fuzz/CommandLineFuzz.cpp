// The game's command line and the program's options over any text: the text is
// split at blanks into argv as a shell would hand it over. Parsing ends, and
// what it keeps stays inside the ranges the game relies on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ProgramOptions.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzSilenceLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  GameOptions game;
  ParseCommandLine(text.c_str(), game);
  for (const std::string& folder : game.extraDataFolders)
    if (folder.empty() || folder.find_first_of(" \t") != std::string::npos) abort();

  std::vector<std::string> words = {"voidglide"};
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find_first_of(" \t\n", start);
    const std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!word.empty()) words.push_back(word.c_str());  // argv words end at a zero byte
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  const ProgramOptions options = ParseProgramOptions(int(argv.size() - 1), argv.data());
  // A fixed frame time the clock could not use is refused, never kept.
  if (options.error.empty() && !(options.fixedDt >= 0.0f && options.fixedDt <= 60.0f)) abort();
  return 0;
}
