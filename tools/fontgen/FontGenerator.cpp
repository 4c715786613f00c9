#include "tools/fontgen/FontGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/fontgen/BmFontWriter.h"
#include "tools/fontgen/FontPage.h"
#include "tools/fontgen/FontRasteriser.h"
#include "tools/gencommon/PngFile.h"

namespace fs = std::filesystem;

namespace {

std::string FindFace(const std::string& face, const std::vector<std::string>& faceFolders) {
  for (const std::string& folder : faceFolders) {
    const fs::path candidate = fs::path(folder) / face;
    if (fs::is_regular_file(candidate)) return candidate.string();
  }
  return {};
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) fprintf(stderr, "Unable to write '%s'\n", path.c_str());
  return static_cast<bool>(out);
}

bool GenerateVariant(FontRasteriser& rasteriser, const std::string& facePath, const FontRecipe& recipe, int scale,
                     const fs::path& dataFolder) {
  const std::string fontName = scale == 2 ? recipe.name + "__2x" : recipe.name;
  BitmapFont font;
  if (!rasteriser.Rasterise(facePath, recipe, scale, font)) return false;
  font.pageName = "font_" + fontName;
  // Wider gaps at double resolution keep the halves of a mip-mapped page apart.
  Image page;
  if (!BuildFontPage(font, 2 * scale, page) || !FontFitsGameLimits(font)) return false;
  return WritePng((dataFolder / "textures" / (font.pageName + ".png")).string(), page) &&
         WriteBytes((dataFolder / "fonts" / (fontName + ".fnt")).string(), EncodeBmFont(font));
}

}  // namespace

bool GenerateFont(const FontRecipe& recipe, const std::vector<std::string>& faceFolders,
                  const std::string& dataFolder) {
  const std::string facePath = FindFace(recipe.face, faceFolders);
  if (facePath.empty()) {
    fprintf(stderr, "Font face '%s' of font '%s' not found in the font folders\n", recipe.face.c_str(),
            recipe.name.c_str());
    return false;
  }
  std::error_code error;
  fs::create_directories(fs::path(dataFolder) / "fonts", error);
  fs::create_directories(fs::path(dataFolder) / "textures", error);
  FontRasteriser rasteriser;
  return GenerateVariant(rasteriser, facePath, recipe, 1, dataFolder) &&
         GenerateVariant(rasteriser, facePath, recipe, 2, dataFolder);
}

bool WriteFontLicences(const std::string& outputPath, const std::vector<std::string>& copyrightFiles) {
  std::ostringstream text;
  text << "Licences of the fonts the game's bitmap fonts are rendered from.\n";
  for (const std::string& file : copyrightFiles) {
    std::ifstream in(file);
    if (!in) {
      fprintf(stderr, "Unable to read licence '%s'\n", file.c_str());
      return false;
    }
    const std::string package = fs::path(file).parent_path().filename().string();
    text << "\n==== " << package << " ====\n\n" << in.rdbuf() << "\n";
  }
  std::error_code error;
  fs::create_directories(fs::path(outputPath).parent_path(), error);
  std::ofstream out(outputPath, std::ios::binary);
  out << text.str();
  if (!out) fprintf(stderr, "Unable to write '%s'\n", outputPath.c_str());
  return static_cast<bool>(out);
}
