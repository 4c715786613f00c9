#include "tests/platform/ProgramRunFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

bool HasDisplay() { return getenv("DISPLAY") && getenv("DISPLAY")[0]; }

ProgramRunFolder::ProgramRunFolder() {
  const char* buildDir = getenv("VG_BUILD_DIR");
  const fs::path base = buildDir ? fs::path(buildDir) / "test-runs" : fs::temp_directory_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder = base / (std::string(info->name()) + "-" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A hard link keeps /proc/self/exe inside the private folder; a copy when linking is not possible.
  std::error_code error;
  fs::create_hard_link(VOIDGLIDE_PATH, folder / "voidglide", error);
  if (error) fs::copy_file(VOIDGLIDE_PATH, folder / "voidglide");
}

ProgramRunFolder::~ProgramRunFolder() {
  if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

std::string ProgramRunFolder::SanitizerOptions(const std::string& extra) {
  const std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
  return asan + (asan.empty() ? "" : ":") + extra;
}

ProgramRunFolder::Result ProgramRunFolder::Run(const std::string& arguments, const std::string& environment,
                                               bool ownUserDir) const {
  const std::string userDir = ownUserDir ? "--user-dir '" + (folder / "user").string() + "' " : "";
  const std::string command = "cd '" + folder.string() + "' && " + environment + " ./voidglide --verbose " + userDir +
                              arguments + " > output.txt 2> errors.txt";
  Result result;
  const int status = std::system(command.c_str());
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = ReadWhole(folder / "output.txt");
  result.errors = ReadWhole(folder / "errors.txt");
  return result;
}
