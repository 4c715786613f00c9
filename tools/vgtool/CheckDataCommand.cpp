#include "tools/vgtool/CheckDataCommand.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/LogSink.h"
#include "core/LogSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceRegistry.h"
#include "tools/vgtool/DataChecker.h"
#include "tools/vgtool/ScannedData.h"

namespace {

// Keeps the warning and error lines (levels 0, 1, 3 and 4) written while the
// data is checked, each once: a broken file shared by several templates is
// read for each. Whatever a loader complains of is a finding.
class ErrorLineSink : public LogSink {
 public:
  ErrorLineSink() : LogSink(~0u, kLogDetailWarning) {}
  void Write(uint32_t categoryMask, uint32_t level, float, const char* text) override {
    if (level == kLogInfo) return;
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    line = std::string(level == kLogWarning || level == kLogDetailWarning ? "warning log: [" : "error log: [") +
           LogSystem::CategoryName(categoryMask) + "] " + line;
    if (seen.insert(line).second) lines.push_back(line);
  }
  std::vector<std::string> lines;

 private:
  std::set<std::string> seen;
};

// Holds the sink registered for its own lifetime; the log owns sinks it keeps,
// so it is removed again before it is destroyed.
class CapturedErrors {
 public:
  CapturedErrors() { added = LogSystem::Instance().AddSink(&sink); }
  ~CapturedErrors() {
    if (added) LogSystem::Instance().RemoveSink(&sink);
  }
  CapturedErrors(const CapturedErrors&) = delete;
  CapturedErrors& operator=(const CapturedErrors&) = delete;
  const std::vector<std::string>& Lines() const { return sink.lines; }

 private:
  ErrorLineSink sink;
  bool added = false;
};

}  // namespace

int RunCheckData(int argc, char** argv) {
  if (argc != 2 || strcmp(argv[0], "--data") != 0) {
    fputs("usage: vgtool check-data --data DIR\n", stderr);
    return 2;
  }
  CapturedErrors errors;
  std::vector<std::string> findings;
  int templateCount = 0;
  {
    RenderSystem renderer;
    renderer.InitHeadless();
    {
      ScannedData data(argv[1], &renderer);
      DataChecker checker(data.Files());
      checker.Run();
      findings = checker.Findings();
      templateCount = checker.TemplateCount();
    }
    renderer.Shutdown();
  }
  findings.insert(findings.end(), errors.Lines().begin(), errors.Lines().end());
  for (const std::string& line : findings) printf("%s\n", line.c_str());
  if (!findings.empty()) {
    printf("check-data: %zu finding(s) in '%s'\n", findings.size(), argv[1]);
    return 1;
  }
  printf("check-data: '%s' is clean: %d templates instanced\n", argv[1], templateCount);
  return 0;
}
