#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/image/ImageDecoderChoice.h"
#include "engine/image/TextureImageLoader.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace {

// Files served from memory instead of the file system.
struct MemoryFiles {
  std::map<std::string, Bytes> files;
  ImageFileReader Reader() {
    return [this](const char* name, std::vector<uint8_t>& contents) {
      auto found = files.find(name);
      if (found == files.end()) return false;
      contents = found->second;
      return true;
    };
  }
};

Bytes SmallPng() {
  PngFixture fixture;
  fixture.rows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  return EncodePng(fixture);
}

}  // namespace

TEST(ImageDecoderChoiceTest, FirstListedSubstringWins) {
  const struct {
    const char* name;
    ImageFileKind kind;
  } cases[] = {
      {"textures/ship.png", ImageFileKind::kPng},
      {"ship.pvr.png", ImageFileKind::kPng},
      {"ship.png.pvr", ImageFileKind::kPng},
      {"a.psd", ImageFileKind::kPsd},
      {"photo.jpg", ImageFileKind::kJpeg},
      {"glow.4444", ImageFileKind::kRaw4444},
      {"glow.5551", ImageFileKind::kRaw5551},
      {"glow.8888", ImageFileKind::kRaw8888},
      {"glow.565", ImageFileKind::kRaw565},
      {"glow.88", ImageFileKind::kRaw88},
      {"glow.8", ImageFileKind::kRaw8},
      {"ship.pvr", ImageFileKind::kPvr},
      {"ship.jpeg", ImageFileKind::kNone},
      {"ship.PNG", ImageFileKind::kNone},
      {"", ImageFileKind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseImageDecoder(c.name), c.kind) << c.name;
  EXPECT_EQ(ChooseImageDecoder(nullptr), ImageFileKind::kNone);
}

TEST(TextureImageLoaderTest, NameWithPngAndPvrDecodesAsPng) {
  MemoryFiles files;
  files.files["ship.pvr.png"] = SmallPng();
  DecodedImage image;
  ASSERT_TRUE(LoadTextureImage("ship.pvr.png", files.Reader(), {}, image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.channels, 3);
}

TEST(TextureImageLoaderTest, RawFileTakesItsSizeFromTheDeclaration) {
  MemoryFiles files;
  files.files["glow.8888"] = Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  files.files["grey.88"] = Bytes{1, 2, 3, 4};
  files.files["tile.565"] = Bytes{0x1f, 0, 0xe0, 0x07};
  DecodedImage image;
  ASSERT_TRUE(LoadTextureImage("glow.8888", files.Reader(), {2, 2, 4}, image));
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 2);
  EXPECT_EQ(image.bitsPerPixel, 32);
  EXPECT_EQ(image.pixels, files.files["glow.8888"]);
  ASSERT_TRUE(LoadTextureImage("grey.88", files.Reader(), {2, 2, 1}, image));
  EXPECT_TRUE(image.luminance);
  EXPECT_EQ(image.bitsPerPixel, 8);
  ASSERT_TRUE(LoadTextureImage("tile.565", files.Reader(), {2, 1, 3}, image));
  EXPECT_EQ(image.layout, PixelLayout::kShort565);
  EXPECT_EQ(image.bitsPerPixel, 16);
}

TEST(TextureImageLoaderTest, FailuresLogCantLoadAndLeaveNoPixels) {
  MemoryFiles files;
  files.files["glow.8888"] = Bytes(15, 1);  // one byte short of 2x2
  files.files["wide.8888"] = Bytes(16, 1);
  files.files["broken.png"] = ToBytes("\x89PNG\r\n\x1a\n garbage");
  const struct {
    const char* name;
    RawImageDeclaration declared;
    bool pvrOpenMessage;
  } cases[] = {
      {"glow.8888", {2, 2, 4}, false},  // shorter than declared
      {"wide.8888", {2, 2, 3}, false},  // channels do not match the layout
      {"wide.8888", {0, 2, 4}, false},  // no declared width
      {"broken.png", {}, false},       {"missing.png", {}, false},
      {"missing.pvr", {}, true},       {"notes.txt", {}, false},  // no decoder claims the name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    DecodedImage image;
    EXPECT_FALSE(LoadTextureImage(c.name, files.Reader(), c.declared, image));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(image.width, 0);
    EXPECT_TRUE(logs.Contains(std::string("Can't load '") + c.name + "'\n"));
    EXPECT_EQ(logs.Contains(std::string("Can't open PVR file '") + c.name + "'\n"), c.pvrOpenMessage);
  }
}
