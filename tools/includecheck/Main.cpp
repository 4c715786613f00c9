#include <cstdio>

#include "tools/includecheck/IncludeRules.h"

// vg_includecheck ROOT: checks every source below ROOT against its folder's
// README; prints the findings and exits 1 when there are any.
int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: vg_includecheck SOURCE_ROOT\n");
    return 2;
  }
  uint32_t checked = 0;
  const std::vector<std::string> findings = CheckIncludeRules(argv[1], &checked);
  for (const std::string& finding : findings) printf("%s\n", finding.c_str());
  printf("vg_includecheck: %u files checked, %zu includes break their folder's rule\n", checked, findings.size());
  return findings.empty() ? 0 : 1;
}
