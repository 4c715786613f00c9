#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/VgtoolRunner.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

int IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

TEST(ResourcesCommandTest, ListsTheGeneratedDataFolderInRegistryOrder) {
  const VgtoolResult result = RunVgtool(std::string("resources --data ") + VG_DATA_DIR + " 2>/dev/null");
  ASSERT_EQ(result.exitCode, 0);
  const std::vector<std::string> lines = Lines(result.output);
  const int page = IndexOf(lines, "CResourceTexture atlas_craft__1x textures/atlas_craft__1x.png");
  const int doublePage = IndexOf(lines, "CResourceTexture atlas_craft__2x textures/atlas_craft__2x.png");
  const int sprite = IndexOf(lines, "CResourceSprite craft -");
  const int doubleSprite = IndexOf(lines, "CResourceSprite craft__2x -");
  const int font = IndexOf(lines, "CResourceFont arial fonts/arial.fnt");
  const int fontPage = IndexOf(lines, "CResourceSprite font_arial -");
  for (int index : {page, doublePage, sprite, doubleSprite, font, fontPage}) EXPECT_GE(index, 0);
  // Textures before sprites before fonts; names in byte order inside a class.
  EXPECT_LT(page, doublePage);
  EXPECT_LT(doublePage, sprite);
  EXPECT_LT(sprite, doubleSprite);
  EXPECT_LT(doubleSprite, font);
  EXPECT_EQ(RunVgtool("resources 2>/dev/null").exitCode, 2);
}

TEST(TemplateDumpCommandTest, PrintsTheInstancedTreeWithChangedProperties) {
  const std::string root = std::filesystem::path(WriteTempFile("marker", "")).parent_path().string();
  std::filesystem::create_directories(root + "/templates");
  WriteTempFile("templates/inner.dat",
                "\"a\" = { \"className\" = \"CEntityPlacable\" \"m_uid\" = \"1\" }\r\n"
                "\"b\" = { \"className\" = \"CEntity\" \"m_uid\" = \"5\" \"m_parent\" = \"0\""
                " \"m_name\" = \"five\" \"m_id\" = \"3\" }\r\n");
  WriteTempFile("templates/menu.dat",
                "\"0\" = {\n\t\"className\" = \"CEntityPlacable\"\n\t\"m_uid\" = \"1\"\n\t\"m_position\" = \"10;-20\"\n"
                "\t\"m_rotation\" = 45\n}\n"
                "\"1\" = {\n\t\"templateName\" = \"inner\"\n\t\"m_uid\" = \"2\"\n\t\"m_parent\" = \"0\"\n"
                "\t\"m_position\" = \"3;4\"\n\t\"templateData\" = { \"5\" = { \"m_name\" = \"renamed\" } }\n}\n");
  WriteTempFile("templates/self.dat",
                "\"0\" = { \"className\" = \"CEntity\" }\n"
                "\"1\" = { \"templateName\" = \"self\" \"m_parent\" = \"0\" }\n");
  const VgtoolResult dump = RunVgtool("template-dump --data " + root + " menu 2>/dev/null");
  EXPECT_EQ(dump.exitCode, 0);
  EXPECT_EQ(dump.output,
            "CEntityPlacable uid=1\n"
            "    m_position=10;-20\n"
            "  CEntityPlacable uid=2 template=inner\n"
            "      m_position=3;4\n"
            "    CEntity uid=5 name=renamed\n");
  const VgtoolResult self = RunVgtool("template-dump --data " + root + " self 2>/dev/null");
  EXPECT_EQ(self.exitCode, 0);
  EXPECT_EQ(self.output, "CEntity uid=0\n");
  EXPECT_EQ(RunVgtool("template-dump --data " + root + " missing 2>/dev/null").exitCode, 1);
  EXPECT_EQ(RunVgtool("template-dump --data " + root + " 2>/dev/null").exitCode, 2);
}

}  // namespace
