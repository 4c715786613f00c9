#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/vgtool/TemplateChecker.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

std::vector<fs::path> ContentTemplates() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(VG_CONTENT_DIR) / "templates"))
    if (entry.path().extension() == ".dat") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

const char kGoodTemplate[] = R"(
"root" = {
	"className" = "CEntityScene"
	"m_uid" = "1"
	"m_propertyController" = {
		"className" = "CPropertyController"
		"m_parentScene" = "."
		"m_paused" = "true"
		"m_tracks" = {
			"fade" = {
				"m_object" = "0.2"
				"m_offset" = "64"
				"m_curve" = "1 2 0 0 1 1"
			}
		}
		"m_events" = {
			"open" = {
				"m_time" = "1"
				"m_event" = { "className" = "CEventAnimTarget" }
			}
		}
	}
}
"light" = {
	"className" = "CEntitySprite"
	"m_uid" = "2"
	"m_parent" = "0"
	"m_diffuseSprite" = "glow"
	"m_color" = "00ffffff"
}
"label" = {
	"className" = "CEntityText"
	"m_uid" = "3"
	"m_parent" = "0.2"
	"m_font" = "hud"
	"m_string" = "#menu_play#"
}
"nested" = {
	"templateName" = "button"
	"m_uid" = "4"
	"m_parent" = "0.3"
}
)";

}  // namespace

// Every template of the game reads to its end and is well formed (what it
// names is checked against the data folder by vgtool check-data).
TEST(TemplateContentTest, EveryTemplateIsWellFormed) {
  const std::vector<fs::path> files = ContentTemplates();
  ASSERT_GE(files.size(), 4u);
  for (const fs::path& file : files) {
    const std::vector<std::string> findings = CheckTemplateText(ReadText(file));
    EXPECT_TRUE(findings.empty()) << file.filename().string() << ":" << Joined(findings);
  }
}

TEST(TemplateContentTest, TemplatesAndLanguageTablesAreCopiedIntoTheDataFolder) {
  for (const fs::path& file : ContentTemplates()) {
    const fs::path copy = fs::path(VG_DATA_DIR) / "templates" / file.filename();
    ASSERT_TRUE(fs::exists(copy)) << copy << " is missing: list the template in VG_TEMPLATES";
    EXPECT_EQ(ReadText(copy), ReadText(file)) << copy;
  }
  const fs::path table = fs::path(VG_DATA_DIR) / "lang" / "01.en.json";
  ASSERT_TRUE(fs::exists(table));
  EXPECT_EQ(ReadText(table), ReadText(fs::path(VG_CONTENT_DIR) / "lang" / "01.en.json"));
}

TEST(TemplateContentTest, ScreensTheCodeDrivesHaveTheirMarkersAndSettings) {
  for (const char* name : {"black", "intro", "intro_game", "menu_main"}) {
    const fs::path file = fs::path(VG_CONTENT_DIR) / "templates" / (std::string(name) + ".dat");
    ASSERT_TRUE(fs::exists(file)) << file;
    const std::vector<std::string> findings = CheckScreenRules(name, ReadText(file));
    EXPECT_TRUE(findings.empty()) << name << ":" << Joined(findings);
  }
}

TEST(TemplateContentTest, CheckerAcceptsASoundTemplate) {
  const std::vector<std::string> findings = CheckTemplateText(kGoodTemplate);
  EXPECT_TRUE(findings.empty()) << Joined(findings);
}

// Each fault, put into the sound template, must be reported.
TEST(TemplateContentTest, CheckerReportsEachFault) {
  struct Case {
    const char* fault;
    const char* from;
    const char* to;
    const char* finding;
  };
  const Case cases[] = {
      {"bare number", "\"m_uid\" = \"3\"", "\"m_uid\" = 3", "needs an m_uid"},
      {"bare value in a block", "\"m_offset\" = \"64\"", "\"m_offset\" = 64", "not quoted"},
      {"reading stops early", "\"m_font\" = \"hud\"", "\"m_font\" \"hud\"", "reading stops at line"},
      {"duplicate uid", "\"m_uid\" = \"3\"", "\"m_uid\" = \"2\"", "used twice"},
      {"uid out of range", "\"m_uid\" = \"3\"", "\"m_uid\" = \"70000\"", "needs an m_uid"},
      {"parent by root uid", "\"m_parent\" = \"0.2\"", "\"m_parent\" = \"0.1\"", "names the root"},
      {"unknown class", "\"CEntityText\"", "\"CEntityTxt\"", "not an entity class"},
      {"event class of the wrong kind", "\"CEventAnimTarget\"", "\"CEntityScene\"", "is not a CEvent"},
      {"short curve", "\"1 2 0 0 1 1\"", "\"1 3 0 0 1 1\"", "fewer numbers"},
      {"curve keys out of order", "\"1 2 0 0 1 1\"", "\"1 2 1 0 0 1\"", "out of order"},
      {"property number the class lacks", "\"m_offset\" = \"64\"", "\"m_offset\" = \"100\"", "not animatable"},
      {"reference into a nested instance", "\"m_object\" = \"0.2\"", "\"m_object\" = \"0.4.3\"", ""},
      {"paused curve away from the written value", "\"00ffffff\"", "\"80ffffff\"", "paused curve starts at"},
      {"named root", "\"m_uid\" = \"1\"", "\"m_uid\" = \"1\" \"m_name\" = \"menu\"", "root must be unnamed"},
      {"empty block", "\"m_event\" = { \"className\" = \"CEventAnimTarget\" }", "\"m_event\" = { }", "empty block"},
  };
  for (const Case& c : cases) {
    std::string text = kGoodTemplate;
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.fault;
    text.replace(at, std::strlen(c.from), c.to);
    const std::vector<std::string> findings = CheckTemplateText(text);
    if (*c.finding == '\0') {
      // what lies inside a nested instance is not this file's to check
      EXPECT_TRUE(findings.empty()) << c.fault << ":" << Joined(findings);
      continue;
    }
    bool found = false;
    for (const std::string& line : findings) found = found || line.find(c.finding) != std::string::npos;
    EXPECT_TRUE(found) << c.fault << ":" << Joined(findings);
  }
}

TEST(TemplateContentTest, ScreenRulesCatchTheSettingsThatWouldHangAScreen) {
  const std::string fade = R"("root" = { "className" = "CEntityScene" "m_uid" = "1" "m_propertyController" = {
    "m_parentScene" = "." "m_paused" = "true" "m_events" = {
      "a" = { "m_time" = "0.5" "m_event" = { "className" = "CEventAnimTarget" } }
      "b" = { "m_time" = "1" "m_event" = { "className" = "CEventAnimTarget" } } } } })";
  EXPECT_TRUE(CheckScreenRules("black", fade).empty()) << Joined(CheckScreenRules("black", fade));
  struct Case {
    const char* name;
    const char* from;
    const char* to;
  };
  const Case hanging[] = {
      {"black", "\"m_parentScene\" = \".\"", "\"m_parentScene\" = \"\""},
      {"intro", "\"m_time\" = \"1\"", "\"m_time\" = \"0.9\""},
      {"intro", "\"m_time\" = \"0.5\"", "\"m_time\" = \"0\""},
      {"black", "\"m_paused\" = \"true\"", "\"m_paused\" = \"false\""},
      {"intro_game", "\"m_paused\" = \"true\"", "\"m_looped\" = \"true\""},
      {"menu_main", "", ""},  // two markers and no camera
  };
  for (const Case& c : hanging) {
    std::string text = fade;
    if (*c.from) text.replace(text.find(c.from), std::strlen(c.from), c.to);
    EXPECT_FALSE(CheckScreenRules(c.name, text).empty()) << c.name << " with " << c.to;
  }
}
