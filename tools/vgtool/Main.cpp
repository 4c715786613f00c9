#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "core/LogSystem.h"
#include "tools/vgtool/VgtoolCommand.h"

namespace {

// The command list: "  NAME USAGE" and the help indented below (the man
// page is made from this text).
void PrintHelp(FILE* out) {
  fprintf(out,
          "usage: vgtool [--verbose] COMMAND [ARGS]\n   or: vgtool help COMMAND\n\n"
          "The Voidglide companion for content authors and packagers.\n"
          "FILE may be - for standard input. The engine's log lines show only with --verbose.\n\n");
  for (const VgtoolCommand* command = kVgtoolCommands; command->name; ++command)
    fprintf(out, "  %s%s%s\n      %s\n", command->name, command->usage[0] ? " " : "", command->usage, command->help);
}

const VgtoolCommand* FindCommand(const char* name) {
  for (const VgtoolCommand* command = kVgtoolCommands; command->name; ++command)
    if (strcmp(command->name, name) == 0) return command;
  return nullptr;
}

int PrintCommandHelp(const char* name) {
  const VgtoolCommand* command = FindCommand(name);
  if (!command) {
    fprintf(stderr, "vgtool: unknown command '%s' (see vgtool --help)\n", name);
    return 2;
  }
  printf("usage: vgtool %s %s\n\n%s\n", command->name, command->usage, command->help);
  return 0;
}

bool IsHelp(const char* argument) { return strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0; }

// Every command that reads a data folder takes it as "--data DIR"; a folder
// that is not there would only scan as empty and look like a clean result.
bool DataFoldersExist(int argc, char** argv) {
  for (int i = 0; i + 1 < argc; ++i) {
    struct stat info;
    if (strcmp(argv[i], "--data") == 0 && (stat(argv[i + 1], &info) != 0 || !S_ISDIR(info.st_mode))) {
      fprintf(stderr, "vgtool: --data: no folder '%s'\n", argv[i + 1]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool verbose = false;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (strcmp(argv[first], "--verbose") == 0) {
      verbose = true;
    } else if (strcmp(argv[first], "--version") == 0) {
      printf("vgtool %s\n", VG_VERSION);
      return 0;
    } else if (IsHelp(argv[first])) {
      PrintHelp(stdout);
      return 0;
    } else {
      fprintf(stderr, "vgtool: unknown option '%s' (see vgtool --help)\n", argv[first]);
      return 2;
    }
  }
  if (first >= argc) {
    fprintf(stderr, "vgtool: a command is missing\n");
    PrintHelp(stderr);
    return 2;
  }
  // The engine's log lines show only with --verbose; without it the commands
  // say themselves, in one line, what went wrong.
  LogSystem& logs = LogSystem::Instance();
  logs.ShowEverythingOnStandardError(verbose);
  logs.StopHoldingLines();
  if (!verbose) logs.DebuggerSink()->categoryMask = 0;
  const char* name = argv[first];
  if (strcmp(name, "help") == 0) {
    if (first + 2 != argc) {
      fprintf(stderr, "usage: vgtool help COMMAND\n");
      return 2;
    }
    return PrintCommandHelp(argv[first + 1]);
  }
  const VgtoolCommand* command = FindCommand(name);
  if (!command) {
    fprintf(stderr, "vgtool: unknown command '%s' (see vgtool --help)\n", name);
    return 2;
  }
  const int commandArgc = argc - first - 1;
  char** commandArgv = argv + first + 1;
  if (commandArgc == 1 && IsHelp(commandArgv[0])) return PrintCommandHelp(name);
  if (!DataFoldersExist(commandArgc, commandArgv)) return 1;
  return command->run(commandArgc, commandArgv);
}
