#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/includecheck/IncludeRules.h"

namespace fs = std::filesystem;

namespace {

// A small tree of layers, each README with its rule, and sources that keep or
// break them.
class IncludeCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("vg_includecheck_" + std::to_string(::getpid()));
    fs::remove_all(root);
    Write("core/README.md", "# core\n\nMay include: the C++ standard library. Nothing from engine/.\n");
    Write("core/Base.h", "#include <vector>\n");
    Write("engine/README.md", "# engine\n\nOne library.\n");
    Write("engine/low/README.md", "# low\n\nMay include: `core/`.\n\nEntry points: `Low.h`, `Part*.h`.\n");
    Write("engine/high/README.md", "# high\n\nMay include: core/, engine/low/ and\nengine/side/Seam.h.\n");
    Write("engine/side/README.md", "# side\n\nMay include: core/.\n");
    Write("app/README.md", "# app\n\nMay include: core/ and engine/low/ (entry points). Nothing from game/.\n");
    Write("game/replay/README.md",
          "# replay\n\nMay include: core/, engine/.\n\nMay include (Codec): core/ and zlib.\n");
  }
  void TearDown() override { fs::remove_all(root); }

  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  }
  std::vector<std::string> Findings() { return CheckIncludeRules(root); }

  fs::path root;
};

TEST_F(IncludeCheckTest, IncludesTheRulesAdmitPass) {
  struct Case {
    const char* file;
    const char* include;
  };
  const Case kAdmitted[] = {
      {"engine/low/Low.h", "core/Base.h"},
      {"engine/low/Low.cpp", "engine/low/Low.h"},          // its own folder
      {"engine/high/High.cpp", "engine/low/Internal.h"},   // the whole folder
      {"engine/high/High.h", "engine/side/Seam.h"},        // one named file, on the next line
      {"engine/high/Gl.cpp", "GL/glew.h"},                 // not one of the project's folders
      {"app/App.cpp", "engine/low/Low.h"},                 // an entry point
      {"app/Parts.cpp", "engine/low/PartOne.h"},           // a wildcard entry point
      {"game/replay/Ghost.cpp", "engine/low/Internal.h"},  // the folder's plain statement
      {"game/replay/Codec.cpp", "core/Base.h"},
  };
  for (const Case& c : kAdmitted) Write(c.file, std::string("#include \"") + c.include + "\"\n");
  EXPECT_EQ(Findings(), std::vector<std::string>{});
}

TEST_F(IncludeCheckTest, UpwardSidewaysAndInternalIncludesAreFound) {
  Write("core/Up.h", "#include <cstdint>\n#include \"engine/low/Low.h\"\n");
  Write("engine/low/Sideways.cpp", "  #  include \"engine/high/High.h\"\n");
  Write("engine/high/Side.cpp", "#include \"engine/side/Other.h\"\n");
  Write("app/Internal.cpp", "#include \"engine/low/Internal.h\"\n#include \"game/replay/Codec.h\"\n");
  Write("game/replay/Codec.cpp", "#include \"engine/low/Low.h\"\n");
  const std::vector<std::string> expected = {
      "app/Internal.cpp:1: includes \"engine/low/Internal.h\", which app/README.md does not allow",
      "app/Internal.cpp:2: includes \"game/replay/Codec.h\", which app/README.md does not allow",
      "core/Up.h:2: includes \"engine/low/Low.h\", which core/README.md does not allow",
      "engine/high/Side.cpp:1: includes \"engine/side/Other.h\", which engine/high/README.md does not allow",
      "engine/low/Sideways.cpp:1: includes \"engine/high/High.h\", which engine/low/README.md does not allow",
      "game/replay/Codec.cpp:1: includes \"engine/low/Low.h\", which game/replay/README.md does not allow",
  };
  EXPECT_EQ(Findings(), expected);
}

}  // namespace
