/*
 * Turns each level source named on the command line into a template in the --out folder. A source
 * is read, checked and then written; a failure at one step ends the work on that source but not on
 * the ones after it.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tools/levelgen/LevelChecks.h"
#include "tools/levelgen/LevelSource.h"
#include "tools/levelgen/LevelTemplateWriter.h"

namespace {

// Writes the template only when its text changed, so the file's time (and
// the level's digest in recorded runs) moves only with the level.
bool WriteIfChanged(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading through buffer iterators leaves the stream's state alone, so in is false here when the
  // open failed, and a missing file gets written even if the text is empty.
  if (in && old == text) return true;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (!file) fprintf(stderr, "Unable to write '%s'\n", path.c_str());
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string templateFolder;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    // An --out that is the last word has no folder after it and is taken as a source path.
    if (strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      templateFolder = argv[++i];
    else
      sources.push_back(argv[i]);
  }
  if (templateFolder.empty() || sources.empty()) {
    fprintf(stderr, "usage: vg_levelgen --out TEMPLATE_FOLDER LEVEL.level ...\n");
    return 2;
  }
  int failures = 0;
  for (const std::string& path : sources) {
    LevelSource level;
    if (!ReadLevelSource(path, level)) {
      ++failures;
      continue;
    }
    const std::vector<std::string> findings = CheckLevel(level);
    for (const std::string& line : findings) fprintf(stderr, "%s\n", line.c_str());
    // Findings stop the write, so the template from an earlier run stays as it was.
    if (!findings.empty() || !WriteIfChanged(templateFolder + "/" + level.name + ".dat", WriteLevelTemplate(level)))
      ++failures;
  }
  return failures ? 1 : 0;
}
