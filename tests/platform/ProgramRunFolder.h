#pragma once

#include <filesystem>
#include <string>

// A private working folder, named after the running test, holding a link to the
// built voidglide (the program makes its own folder the current directory and
// writes log.txt and error.txt there). Removed afterwards unless the test failed.
class ProgramRunFolder {
 public:
  struct Result {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error (the debugger log goes there too)
  };

  ProgramRunFolder();
  ~ProgramRunFolder();
  ProgramRunFolder(const ProgramRunFolder&) = delete;
  ProgramRunFolder& operator=(const ProgramRunFolder&) = delete;

  const std::filesystem::path& Path() const { return folder; }
  // Runs "./voidglide --verbose --user-dir <folder>/user ARGUMENTS" from the
  // folder (--verbose: the tests read the info lines on standard error), with
  // environment ("NAME='value' ..." assignments) placed before the command;
  // without the --user-dir when ownUserDir is false (the environment then
  // gives HOME and the XDG folders).
  Result Run(const std::string& arguments, const std::string& environment = "", bool ownUserDir = true) const;
  // ASAN_OPTIONS of this process with extra appended (for the environment of Run).
  static std::string SanitizerOptions(const std::string& extra);

 private:
  std::filesystem::path folder;
};

std::string ReadWhole(const std::filesystem::path& path);
bool HasDisplay();
