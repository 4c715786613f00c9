#include "app/CommandLine.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/ResolutionSearch.h"

namespace {

std::vector<std::string> SplitTokens(const char* commandLine) {
  std::vector<std::string> tokens;
  std::string token;
  for (const char* c = commandLine ? commandLine : ""; *c; ++c) {
    if (*c == ' ' || *c == '\t') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token.push_back(*c);
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

int Decimal(const std::string& text) { return static_cast<int>(strtol(text.c_str(), nullptr, 10)); }

}  // namespace

void ParseCommandLine(const char* commandLine, GameOptions& options) {
  const std::vector<std::string> tokens = SplitTokens(commandLine);
  const size_t count = tokens.size();
  for (size_t i = 0; i < count; ++i) {
    const std::string& token = tokens[i];
    if (token == "--fullscreen") {
      options.fullscreen = true;
    } else if (token == "--windowed") {
      options.fullscreen = false;
    } else if (token == "--vsync") {
      if (i + 1 >= count) return;
      options.vsync = Decimal(tokens[++i]);
    } else if (token == "--res") {
      if (i + 2 >= count) return;
      options.width = Decimal(tokens[i + 1]);
      options.height = Decimal(tokens[i + 2]);
      i += 2;
    } else if (token == "--clean") {
      options.clean = true;
    } else if (token == "--logs") {
      options.logs = true;
    } else if (token == "--data") {
      if (i + 1 >= count) return;
      options.extraDataFolders.push_back(tokens[++i]);
    } else if (token == "--server") {
      if (i + 1 >= count) return;
      options.serverUrl = tokens[++i];
    }
  }
}

std::vector<WindowSize> BuildCandidateSizes(int width, int height) {
  static const WindowSize kStandardSizes[] = {
      {3840, 2160}, {2560, 1600}, {2560, 1440}, {1920, 1200}, {1920, 1080}, {1680, 1050},
      {1600, 900},  {1600, 1200}, {1366, 768},  {1280, 960},  {1280, 800},  {1280, 720},
      {1024, 768},  {1136, 640},  {960, 480},   {800, 600},   {640, 480},
  };
  std::vector<WindowSize> sizes;
  // A negative size could never open a window; it counts as no preference.
  if (width > 0 && height > 0) sizes.push_back({width, height});
  for (const WindowSize& size : kStandardSizes) sizes.push_back(size);
  sizes.push_back({0, 0});
  return sizes;
}
