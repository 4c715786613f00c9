#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/tools/VgtoolRunner.h"

namespace fs = std::filesystem;

namespace {

// A copy of the built data folder, so that each fault sits in otherwise sound data.
fs::path CopyOfBuiltData(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("vgtool_check_" + std::to_string(getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder.parent_path());
  fs::copy(VG_DATA_DIR, folder, fs::copy_options::recursive);
  return folder;
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A title page that looks up a missing sprite, animates an entity that does not
// exist, shows an untranslated key in a missing font, nests a missing template,
// attaches an entity to nothing and has no camera for the menu state.
const char kBrokenMenu[] = R"("menu" = {
	"className" = "CEntityScene"
	"m_uid" = "1"
	"m_propertyController" = {
		"className" = "CPropertyController"
		"m_parentScene" = "."
		"m_paused" = "true"
		"m_tracks" = {
			"glow_alpha" = {
				"className" = "CPropertyTrack"
				"m_object" = "0.9"
				"m_offset" = "64"
				"m_curve" = "1 2 0 0 1 1"
			}
		}
	}
}
"glow" = {
	"className" = "CEntitySprite"
	"m_uid" = "2"
	"m_parent" = "0"
	"m_diffuseSprite" = "no_such_glow"
}
"caption" = {
	"className" = "CEntityText"
	"m_uid" = "3"
	"m_parent" = "0"
	"m_font" = "no_such_font"
	"m_string" = "#no_such_caption#"
}
"button" = {
	"templateName" = "no_such_button"
	"m_uid" = "5"
	"m_parent" = "0"
}
"stray" = {
	"className" = "CEntitySprite"
	"m_uid" = "4"
	"m_parent" = "0.7"
}
)";

bool HasLine(const std::string& output, const std::string& part) {
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    if (output.compare(start, part.size(), part) == 0) return true;
    start = end + 1;
  }
  return false;
}

TEST(CheckDataCommandTest, ReportsWhatTheTemplateTextBreaksToo) {
  const fs::path data = CopyOfBuiltData("text");
  WriteText(data / "templates" / "loose.dat", R"("root" = {
	"className" = "CEntityScene"
	"m_uid" = "1"
}
"glow" = {
	"className" = "CEntitySprite"
	"m_uid" = "1"
	"m_parent" = "0"
	"m_layer" = 3
}
)");
  const VgtoolResult result = RunVgtool("check-data --data " + data.string() + " 2>/dev/null");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(HasLine(result.output, "template loose: glow: uid 1 is used twice")) << result.output;
  EXPECT_TRUE(HasLine(result.output, "template loose: glow/m_layer: value is not quoted (bare values are ignored)"))
      << result.output;
  fs::remove_all(data);
}

}  // namespace

TEST(CheckDataCommandTest, BuiltDataFolderIsClean) {
  const VgtoolResult result = RunVgtool(std::string("check-data --data ") + VG_DATA_DIR + " 2>/dev/null");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("is clean"), std::string::npos) << result.output;
}

TEST(CheckDataCommandTest, ReportsEachFaultOnItsOwnLine) {
  const fs::path data = CopyOfBuiltData("broken");
  WriteText(data / "templates" / "menu_main.dat", kBrokenMenu);
  WriteText(data / "templates" / "garbled.dat", "\"x\" = { \"className\" = \"CEntityNoSuchThing\" }\n");
  // A fade visual that is no scene has no timeline for the transition to run.
  std::ifstream blackIn(data / "templates" / "black.dat");
  std::string black((std::istreambuf_iterator<char>(blackIn)), std::istreambuf_iterator<char>());
  const std::string sceneClass = "\"className\" = \"CEntityScene\"";
  ASSERT_NE(black.find(sceneClass), std::string::npos);
  black.replace(black.find(sceneClass), sceneClass.size(), "\"className\" = \"CEntityPlacable\"");
  WriteText(data / "templates" / "black.dat", black);
  // A misspelt texture in a description and an atlas entry on a missing page.
  WriteText(data / "resources" / "broken.params",
            R"({ "CResourceTexture": { "stars_farr": { "m_clampToEdge": "false" } } })");
  WriteText(
      data / "resources" / "broken.atlas",
      R"({ "CResourceSprite": { "glint": { "m_texture[0]": "no_such_page", "m_width": "4", "m_height": "4" } } })");
  // A template whose picture does not decode when it is uploaded.
  WriteText(data / "textures" / "cracked.png", "\x89PNG\r\n\x1a\nnot really");
  WriteText(data / "templates" / "cracked_panel.dat", R"("panel" = {
	"className" = "CEntitySprite"
	"m_uid" = "1"
	"m_diffuseSprite" = "cracked"
})");
  fs::remove(data / "fonts" / "arial_bold.fnt");
  fs::remove(data / "fonts" / "arial_bold__2x.fnt");

  const VgtoolResult result = RunVgtool("check-data --data " + data.string() + " 2>/dev/null");
  EXPECT_EQ(result.exitCode, 1);
  const char* expected[] = {
      "missing resource: menu_main: entry 'glow': m_diffuseSprite names CResourceSprite 'no_such_glow'",
      "unresolved reference: menu_main: entry 'menu' m_propertyController m_tracks: m_object '0.9' names no entity",
      "unresolved reference: menu_main: entry 'stray': m_parent '0.7' names no entity",
      "missing resource: menu_main: entry 'caption': m_font names CResourceFont 'no_such_font'",
      "missing resource: menu_main: entry 'button': templateName names CResourceTemplate 'no_such_button'",
      "missing key: menu_main: '#no_such_caption#' has no translation in lang/",
      "missing entity: menu_main: no CEntityCamera below the root (SceneState::GetCamera)",
      "missing entity: black: the root is a CEntityPlacable, not a CEntityScene",
      "missing resource: CResourceFont 'arial_bold' (built-in debug text)",
      "missing resource: CResourceTexture 'stars_farr' has no image file ''",
      "missing resource: CResourceSprite 'glint' has no texture",
      "not instanced: garbled: the first entry yields no entity",
      "error log: [RNDR] Can't load 'textures/cracked.png'",
      "error log: [RES ] Template entry: no class 'CEntityNoSuchThing'",
  };
  for (const char* line : expected) EXPECT_TRUE(HasLine(result.output, line)) << line << "\nin:\n" << result.output;
  fs::remove_all(data);
}

TEST(CheckDataCommandTest, FilesThatAreCutShortEmptyOrNoiseAreFindingsNamingTheFile) {
  const fs::path data = CopyOfBuiltData("damaged");
  const auto cutInHalf = [](const fs::path& path) { fs::resize_file(path, fs::file_size(path) / 2); };
  cutInHalf(data / "resources" / "ui.atlas");
  cutInHalf(data / "fonts" / "arial__2x.fnt");  // the variant the game reads at its resource scale
  WriteText(data / "resources" / "space.params", "");
  WriteText(data / "resources" / "noise.params", "\x13\x37 not a description \xff");
  WriteText(data / "resources" / "nothing.params", "{}");
  const VgtoolResult result = RunVgtool("check-data --data " + data.string() + " 2>/dev/null");
  EXPECT_EQ(result.exitCode, 1);
  const char* expected[] = {
      "warning log: [RES ] Description file 'resources/ui.atlas' is cut short; only its first part is used",
      "warning log: [RES ] Font file 'fonts/arial__2x.fnt' is truncated",
      "warning log: [RES ] Description file 'resources/space.params' does not read as a JSON object",
      "warning log: [RES ] Description file 'resources/noise.params' does not read as a JSON object",
      "warning log: [RES ] Description file 'resources/nothing.params' describes no resource",
  };
  for (const char* line : expected) EXPECT_TRUE(HasLine(result.output, line)) << line << "\nin:\n" << result.output;
  fs::remove_all(data);
}
