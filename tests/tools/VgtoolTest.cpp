#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/VgtoolRunner.h"

TEST(VgtoolTest, Sha1PrintsDigestOfFileAndStandardInput) {
  const std::string path = WriteTempFile("abc.txt", "abc");
  EXPECT_EQ(RunVgtool("sha1 " + path).output, "a9993e364706816aba3e25717850c26c9cd0d89d\n");
  EXPECT_EQ(RunVgtool("sha1 -", "abc").output, "a9993e364706816aba3e25717850c26c9cd0d89d\n");
  EXPECT_EQ(RunVgtool("sha1 /nonexistent/file 2>/dev/null").exitCode, 1);
}

TEST(VgtoolTest, EngineLogLinesOnlyWithVerbose) {
  const std::string path = WriteTempFile("abc.txt", "abc");
  EXPECT_EQ(RunVgtool("sha1 " + path + " 2>&1").output, "a9993e364706816aba3e25717850c26c9cd0d89d\n");
  const VgtoolResult verbose = RunVgtool("--verbose sha1 " + path + " 2>&1");
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_NE(verbose.output.find("LogSystem: Init...\n"), std::string::npos) << verbose.output;
}

TEST(VgtoolTest, HmacSha1UsesKeyFileBytes) {
  const std::string key = WriteTempFile("key", std::string(80, '\xaa'));
  const std::string message = WriteTempFile("msg", "Test Using Larger Than Block-Size Key - Hash Key First");
  EXPECT_EQ(RunVgtool("hmac-sha1 " + key + " " + message).output, "aa4ae5e15272d00e95705637ce8a3b55ed402112\n");
}

TEST(VgtoolTest, HelpListsCommandsAndUnknownCommandFails) {
  const VgtoolResult help = RunVgtool("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("hmac-sha1"), std::string::npos);
  EXPECT_EQ(RunVgtool("frobnicate 2>/dev/null").exitCode, 2);
}

TEST(VgtoolTest, HelpForOneCommandAndVersion) {
  for (const char* arguments : {"help sha1", "sha1 --help", "sha1 -h"}) {
    const VgtoolResult result = RunVgtool(arguments);
    EXPECT_EQ(result.exitCode, 0) << arguments;
    EXPECT_EQ(result.output.rfind("usage: vgtool sha1 FILE\n", 0), 0u) << arguments << "\n" << result.output;
  }
  EXPECT_EQ(RunVgtool("help frobnicate 2>/dev/null").exitCode, 2);
  EXPECT_EQ(RunVgtool("--version").output.rfind("vgtool ", 0), 0u);
}

// Standard error is folded into the output: each failure must say why in one
// line of its own (with the usage after it for a wrong command line).
TEST(VgtoolTest, BadArgumentsAndUnreadableInputsFailWithTheirReason) {
  const std::string folder = std::filesystem::path(WriteTempFile("any", "")).parent_path().string();
  const std::string notKeyValues = WriteTempFile("prose.txt", "this is } not { key value text");
  struct FailureCase {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const FailureCase kCases[] = {
      {"sha1 " + folder, 1, "vgtool: '" + folder + "' is a folder, not a file\n"},
      {"kv2json " + folder, 1, "vgtool: '" + folder + "' is a folder, not a file\n"},
      {"font-dump " + folder, 1, "vgtool: '" + folder + "' is a folder, not a file\n"},
      {"kv2json " + notKeyValues, 1, "is not key/value text"},
      {"image-info --data " + folder + "/missing x.png", 1, "vgtool: --data: no folder '" + folder + "/missing'\n"},
      {"sha1", 2, "usage: vgtool sha1 FILE\n"},
      {"polygon", 2, "usage: vgtool polygon X;Y X;Y ...\n"},
      {"polygon '1;1' oops", 2, "vgtool: polygon: 'oops' is not a vertex X;Y\nusage: vgtool polygon"},
      {"", 2, "vgtool: a command is missing\nusage: vgtool"},
      {"--bogus sha1", 2, "vgtool: unknown option '--bogus'"},
  };
  for (const FailureCase& c : kCases) {
    const VgtoolResult result = RunVgtool(c.arguments + " 2>&1");
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.arguments << "\n" << result.output;
  }
}

TEST(VgtoolTest, ClassesListsRegisteredClassesInOrderWithTheirOwnProperties) {
  const VgtoolResult result = RunVgtool("classes 2>/dev/null");
  EXPECT_EQ(result.exitCode, 0);
  const std::string& out = result.output;
  EXPECT_EQ(out.rfind("CObject : -\n", 0), 0u);
  EXPECT_NE(out.find("CEntity : CObject\n  m_uid 1 \"Uid\"\n  m_id 1 \"Id\"\n  m_parent 11 \"\"\n  m_name 6 \"\"\n"),
            std::string::npos);
  EXPECT_NE(out.find("CEntityPlacable : CEntity\n  m_position 3 \"Position\"\n  m_rotation 2 \"Rotation\"\n"
                     "  m_scale 3 \"Scale\"\n"),
            std::string::npos);
  EXPECT_NE(out.find("CEntityRenderable : CEntityPlacable\n  m_layer 1 \"Layer\"\n  m_color 7 \"Color\"\n"
                     "  m_visible 0 \"\"\n"),
            std::string::npos);
  // Registration order: the table's order, with CEntityDB among the game's classes at the end.
  const size_t placable = out.find("CEntityPlacable :"), bounds = out.find("CEntityBounds :"),
               renderable = out.find("CEntityRenderable :"), debug = out.find("CEntityDebugProperty :"),
               db = out.find("CEntityDB :");
  EXPECT_LT(out.find("CEntityRoot :"), placable);
  EXPECT_LT(placable, bounds);
  EXPECT_LT(bounds, renderable);
  EXPECT_LT(renderable, debug);
  EXPECT_LT(debug, db);
  EXPECT_NE(out.find("CResourceSprite : CResource\n  m_minX 1 \"Position X\"\n  m_minY 1 \"Position Y\"\n"
                     "  m_width 1 \"Width\"\n  m_height 1 \"Height\"\n  m_texture[0] 8 \"Texture\"\n"
                     "  m_texture[1] 8 \"Texture\"\n"),
            std::string::npos);
  EXPECT_LT(out.find("CResourceTemplate : CResource\n"), out.find("CResourceTexture : CResource\n"));
  EXPECT_EQ(RunVgtool("classes extra 2>/dev/null").exitCode, 2);
}
