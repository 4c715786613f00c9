#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/tools/TestJson.h"
#include "tools/gencommon/PngFile.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> FilesWithExtension(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

struct Region {
  std::string sprite;
  int x, y, width, height;
};

// Mean alpha-weighted colour step between two columns (wrapping).
double ColumnStep(const Image& image, int a, int b) {
  double sum = 0;
  for (int y = 0; y < image.height; ++y)
    for (int c = 0; c < 4; ++c)
      sum += std::abs(image.At(a, y)[c] * image.At(a, y)[3] - image.At(b, y)[c] * image.At(b, y)[3]);
  return sum / image.height;
}

}  // namespace

TEST(GeneratedArtTest, AtlasesHoldOnlyStringsAndRegionsInsideTheirPages) {
  const fs::path data = VG_DATA_DIR;
  const std::vector<fs::path> atlases = FilesWithExtension(data / "resources", ".atlas");
  ASSERT_GE(atlases.size(), 2u);
  std::map<std::string, std::vector<Region>> regionsByPage;
  std::map<std::string, int> spriteCount;
  for (const fs::path& file : atlases) {
    SCOPED_TRACE(file.string());
    TestJsonValue root;
    std::string error;
    ASSERT_TRUE(ParseTestJson(ReadText(file), root, error)) << error;
    ASSERT_EQ(root.members.size(), 1u);
    const TestJsonValue* sprites = root.Find("CResourceSprite");
    ASSERT_NE(sprites, nullptr);
    const bool twice = file.stem().string().ends_with("__2x");
    for (const auto& [name, sprite] : sprites->members) {
      ++spriteCount[name];
      ASSERT_EQ(sprite.kind, TestJsonValue::Kind::Object) << name;
      for (const auto& [key, value] : sprite.members)
        EXPECT_EQ(value.kind, TestJsonValue::Kind::String) << name << "." << key;
      EXPECT_EQ(name.ends_with("__2x"), twice) << name;
      const std::string page = sprite.Find("m_texture[0]")->text;
      EXPECT_EQ(page.ends_with("__2x"), twice) << name;
      regionsByPage[page].push_back({name, std::stoi(sprite.Find("m_minX")->text),
                                     std::stoi(sprite.Find("m_minY")->text), std::stoi(sprite.Find("m_width")->text),
                                     std::stoi(sprite.Find("m_height")->text)});
    }
  }
  for (const auto& [name, count] : spriteCount) EXPECT_EQ(count, 1) << name << " is defined in several atlases";
  for (const auto& [page, regions] : regionsByPage) {
    SCOPED_TRACE(page);
    Image image;
    ASSERT_TRUE(ReadPng((data / "textures" / (page + ".png")).string(), image));
    EXPECT_TRUE(IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height));
    for (size_t i = 0; i < regions.size(); ++i) {
      const Region& a = regions[i];
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.width > 0 && a.height > 0) << a.sprite;
      EXPECT_LE(a.x + a.width, image.width) << a.sprite;
      EXPECT_LE(a.y + a.height, image.height) << a.sprite;
      for (size_t j = i + 1; j < regions.size(); ++j) {
        const Region& b = regions[j];
        EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
            << a.sprite << " overlaps " << b.sprite;
      }
    }
  }
  for (const char* needed : {"craft", "cursor", "panel", "glow_white", "ring_cyan", "line_cyan", "flare_star"}) {
    EXPECT_EQ(spriteCount.count(needed), 1u) << needed;
    EXPECT_EQ(spriteCount.count(std::string(needed) + "__2x"), 1u) << needed;
  }
}

// A sprite whose light still shows on the edge of its region was cut off by
// too small a size: it would show a hard edge on screen.
TEST(GeneratedArtTest, SpritesFadeOutBeforeTheEdgesOfTheirRegions) {
  const fs::path data = VG_DATA_DIR;
  int checked = 0;
  for (const fs::path& file : FilesWithExtension(data / "resources", ".atlas")) {
    TestJsonValue root;
    std::string error;
    ASSERT_TRUE(ParseTestJson(ReadText(file), root, error)) << error;
    for (const auto& [name, sprite] : root.Find("CResourceSprite")->members) {
      if (name.starts_with("font_")) continue;
      Image page;
      ASSERT_TRUE(ReadPng((data / "textures" / (sprite.Find("m_texture[0]")->text + ".png")).string(), page));
      const int x0 = std::stoi(sprite.Find("m_minX")->text), y0 = std::stoi(sprite.Find("m_minY")->text);
      const int w = std::stoi(sprite.Find("m_width")->text), h = std::stoi(sprite.Find("m_height")->text);
      int edge = 0;
      for (int i = 0; i < w; ++i)
        edge = std::max({edge, int(page.At(x0 + i, y0)[3]), int(page.At(x0 + i, y0 + h - 1)[3])});
      for (int i = 0; i < h; ++i)
        edge = std::max({edge, int(page.At(x0, y0 + i)[3]), int(page.At(x0 + w - 1, y0 + i)[3])});
      EXPECT_LE(edge, 24) << name << " is cut off at the edge of its region";
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
}

TEST(GeneratedArtTest, TexturesDecodeAndDoubleResolutionTexturesAreTwiceTheSize) {
  const fs::path textures = fs::path(VG_DATA_DIR) / "textures";
  const std::vector<fs::path> files = FilesWithExtension(textures, ".png");
  ASSERT_GE(files.size(), 10u);
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    Image image;
    ASSERT_TRUE(ReadPng(file.string(), image)) << name;
    EXPECT_TRUE(image.width > 0 && image.height > 0 && image.width <= 2048 && image.height <= 2048) << name;
    if (!name.ends_with("__2x") || name.starts_with("font_")) continue;
    std::string single = name.substr(0, name.size() - 4);
    if (name.starts_with("atlas_")) single += "__1x";
    Image half;
    ASSERT_TRUE(ReadPng((textures / (single + ".png")).string(), half)) << single;
    EXPECT_EQ(image.width, half.width * 2) << name;
    EXPECT_EQ(image.height, half.height * 2) << name;
  }
}

TEST(GeneratedArtTest, RepeatingTexturesAreSeamless) {
  const fs::path data = VG_DATA_DIR;
  int checked = 0;
  for (const fs::path& file : FilesWithExtension(data / "resources", ".params")) {
    TestJsonValue root;
    std::string error;
    ASSERT_TRUE(ParseTestJson(ReadText(file), root, error)) << error;
    for (const auto& [name, texture] : root.Find("CResourceTexture")->members) {
      EXPECT_EQ(texture.Find("m_clampToEdge")->text, "false") << name;
      Image image;
      ASSERT_TRUE(ReadPng((data / "textures" / (name + ".png")).string(), image)) << name;
      EXPECT_TRUE(IsPowerOfTwo(image.width) && IsPowerOfTwo(image.height)) << name;
      // The step across the wrap-around must look like any other step
      // between neighbouring columns.
      double inside = 0;
      for (int x = 0; x + 1 < image.width; ++x) inside += ColumnStep(image, x, x + 1);
      inside /= image.width - 1;
      EXPECT_LE(ColumnStep(image, image.width - 1, 0), inside * 3 + 255.0) << name;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(GeneratedArtTest, FontLicencesAreRecorded) {
  const std::string licences = ReadText(fs::path(VG_DATA_DIR) / "fonts" / "LICENSES.txt");
  EXPECT_NE(licences.find("fonts-liberation"), std::string::npos);
  EXPECT_NE(licences.find("fonts-dejavu-core"), std::string::npos);
  EXPECT_NE(licences.find("Bitstream"), std::string::npos);
}
