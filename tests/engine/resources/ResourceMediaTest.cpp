/*
 * Drives textures, atlas sprites, nine-slices and fonts through their life cycle against a
 * headless renderer. Each test writes small files into the fixture's temporary data folder, lets a
 * loader turn them into named resources, and looks these up in the shared registry. Load and
 * Upload then take references that pass from a font to its sprite and from a sprite to its
 * texture, and Unupload and Unload give them back in reverse order. The checks read the resulting
 * counts, memory sizes and decoded pixels.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <string>

#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceFolder.h"
#include "engine/resources/ResourceLoaders.h"
#include "tests/engine/image/ImageFixtures.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

class MediaTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    renderer.InitHeadless();
    registry().SetRenderSystem(&renderer);
  }
  void TearDown() override {
    // The registry is a singleton that holds the address of this fixture's renderer, so the base
    // class shuts it down and clears that pointer before the renderer itself stops.
    ResourceTest::TearDown();
    renderer.Shutdown();
  }
  // An RGBA PNG whose pixels are all (r, g, b, a).
  void WriteRgbaPng(const std::string& name, uint32_t width, uint32_t height, const Bytes& pixels) {
    PngFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = PNG_COLOR_TYPE_RGBA;
    // The bytes are stored as given, row after row, and need not be uniform. Callers pass width *
    // height * 4 of them, for example 4 * 4 * 4 = 64 for a 4 x 4 page.
    fixture.rows = pixels;
    const Bytes png = EncodePng(fixture);
    // Built from an iterator range because PNG data contains zero bytes, at which a string made
    // from a plain char pointer would stop.
    Write(name, std::string(png.begin(), png.end()));
  }

  RenderSystem renderer;
};

TEST_F(MediaTest, TextureFreesPixelsOnUploadAndReportsMemory) {
  WriteRgbaPng("textures/page__2x.png", 256, 256, Bytes(256 * 256 * 4, 200));
  // One file yields two resources, the texture and a sprite covering it, and both are looked up
  // below.
  EXPECT_EQ(LoadTextureFile("textures/page__2x.png"), 2);
  // The lookup leaves out the suffix: the fixture's resource scale is 2, so "page" resolves to
  // "page__2x", which keeps its full name.
  CResourceTexture* texture = registry().Textures()->FindTyped("page");
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->GetName(), "page__2x");
  CResourceSprite* sprite = registry().Sprites()->FindTyped("page");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->m_scale, 0.5f);
  EXPECT_EQ(sprite->m_width, 0);  // not decoded yet

  // Loading the sprite also loads its texture, and the sprite takes its size from the decoded
  // page.
  sprite->Load();
  EXPECT_EQ(sprite->m_width, 256);
  EXPECT_EQ(sprite->m_sourceHeight, 256);
  EXPECT_TRUE(texture->HasPixels());
  // The pixels account for 256 * 256 * 4 = 262144 bytes. The other 60 are still counted once the
  // pixels are freed.
  EXPECT_EQ(texture->GetMemorySize(), 60u + 262144u);
  EXPECT_EQ(texture->GetDeviceMemorySize(), 0u);
  // Upload moves the cost from main memory to the device: the pixel buffer is dropped, and the
  // same 262144 bytes appear in the device figure.
  sprite->Upload();
  EXPECT_NE(texture->DeviceTexture(), 0u);
  EXPECT_FALSE(texture->HasPixels());
  EXPECT_EQ(texture->GetMemorySize(), 60u);
  EXPECT_EQ(texture->GetDeviceMemorySize(), 262144u);
  // Reloaded in place: decoded and uploaded afresh, same counts.
  Reload(texture);
  EXPECT_EQ(texture->LoadCount(), 1);
  EXPECT_EQ(texture->UploadCount(), 1);
  EXPECT_NE(texture->DeviceTexture(), 0u);
  sprite->Unupload();
  EXPECT_EQ(texture->DeviceTexture(), 0u);
  EXPECT_EQ(texture->GetDeviceMemorySize(), 0u);
  sprite->Unload();
  EXPECT_EQ(texture->LoadCount(), 0);
}

TEST_F(MediaTest, RawTextureDescribedInAParamsFileAndMissingFiles) {
  // A raw file has no header, so its size must agree with the params entry: 2 * 2 pixels * 4
  // channels = 16 bytes.
  Write("textures/raw/glow.8888", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16));
  Write("resources/raw.params",
        "{\"CResourceTexture\": {\"glow\": {\"m_width\": \"2\", \"m_height\": \"2\", \"m_channels\": \"4\","
        " \"m_textureRawDataFilename\": \"textures/raw/glow.8888\"},"
        " \"gone\": {\"m_textureRawDataFilename\": \"textures/gone.png\"}}}");
  // Both entries count, even "gone", whose file does not exist. That shows up later, when the
  // texture is loaded.
  EXPECT_EQ(LoadDescriptionFile("resources/raw.params"), 2);
  CResourceTexture* glow = registry().Textures()->FindTyped("glow");
  glow->Load();
  EXPECT_EQ(glow->BitsPerPixel(), 32);
  EXPECT_EQ(glow->GetMemorySize(), 60u + 16u);
  glow->Upload();
  EXPECT_NE(glow->DeviceTexture(), 0u);
  EXPECT_EQ(glow->GetDeviceMemorySize(), 16u);
  glow->Unupload();
  glow->Unload();

  // Capturing starts here, so the single message expected covers both calls on "gone": Upload
  // after a failed Load does not report the file again.
  LogCapture log;
  CResourceTexture* gone = registry().Textures()->FindTyped("gone");
  gone->Load();
  gone->Upload();
  EXPECT_EQ(log.Count("Can't load 'textures/gone.png'\n"), 1);
  EXPECT_EQ(gone->DeviceTexture(), 0u);
  // The counts rise although nothing was decoded. Callers can therefore release a failed resource
  // exactly like a good one.
  EXPECT_EQ(gone->LoadCount(), 1);
  EXPECT_EQ(gone->UploadCount(), 1);
  gone->Unupload();
  gone->Unload();
}

TEST_F(MediaTest, AtlasDefaultsScalesAndForeignMembers) {
  // Both pages exist before the atlas is read, because a texture name that matches nothing leaves
  // the sprite without a texture, as "btn__0x" shows.
  registry().Textures()->Create("ui__1x");
  registry().Textures()->Create("ui__2x");
  Write("resources/ui.atlas",
        "{\"CResourceTexture\": {\"x\": {}},"
        " \"CResourceSprite\": {"
        "  \"btn\": {\"m_texture[0]\": \"ui__1x\", \"m_minX\": \"4px\", \"m_minY\": \"-3\", \"m_width\": \"20\","
        "           \"m_height\": \"10\", \"m_pivotX\": \"x\"},"
        "  \"btn__2x\": {\"m_texture[0]\": \"ui__2x\", \"m_width\": \"40\", \"m_height\": \"20\","
        "               \"m_sourceWidth\": \"48\", \"m_sourceHeight\": \"24\"},"
        "  \"btn__0x\": {\"m_texture[0]\": \"nowhere\"},"
        "  \"btn__4x\": {}}}");
  LogCapture log;
  // Only the four sprites count. The block of another class is skipped as a whole with one
  // message, so no texture "x" comes into being.
  EXPECT_EQ(LoadAtlasFile("resources/ui.atlas"), 4);
  EXPECT_EQ(log.Count("Not a CResourceSprite type 'CResourceTexture' in 'resources/ui.atlas'\n"), 1);
  EXPECT_EQ(registry().Textures()->FindExact("x"), nullptr);
  struct Case {
    const char* name;
    float scale;
    const char* texture;
    int minX, minY, width, height, sourceWidth, sourceHeight, pivotX;
  };
  // Number text is read up to the first character that does not fit: "4px" gives 4 and "x" gives
  // 0. A source size that is not given follows the region, so "btn" gets 20 x 10 while "btn__2x"
  // keeps its own 48 x 24. The suffix "__4x" is not a known variant and leaves the scale at 1.
  const Case cases[] = {
      {"btn", 1.0f, "ui__1x", 4, -3, 20, 10, 20, 10, 0},
      {"btn__2x", 0.5f, "ui__2x", 0, 0, 40, 20, 48, 24, 0},
      {"btn__0x", 2.0f, nullptr, 0, 0, 0, 0, 0, 0, 0},
      {"btn__4x", 1.0f, nullptr, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // FindExact is needed because a variant lookup of "btn" at resource scale 2 would return
    // "btn__2x".
    CResourceSprite* sprite = static_cast<CResourceSprite*>(registry().Sprites()->FindExact(c.name));
    ASSERT_NE(sprite, nullptr) << c.name;
    EXPECT_EQ(sprite->m_scale, c.scale) << c.name;
    // EXPECT_STREQ treats two null pointers as equal, so a null entry in the table means that the
    // sprite must have no texture.
    EXPECT_STREQ(sprite->Texture() ? sprite->Texture()->GetName() : nullptr, c.texture) << c.name;
    EXPECT_EQ(sprite->m_minX, c.minX) << c.name;
    EXPECT_EQ(sprite->m_minY, c.minY) << c.name;
    EXPECT_EQ(sprite->m_width, c.width) << c.name;
    EXPECT_EQ(sprite->m_height, c.height) << c.name;
    EXPECT_EQ(sprite->m_sourceWidth, c.sourceWidth) << c.name;
    EXPECT_EQ(sprite->m_sourceHeight, c.sourceHeight) << c.name;
    EXPECT_EQ(sprite->m_pivotX, c.pivotX) << c.name;
  }
  EXPECT_EQ(LoadAtlasFile("resources/missing.atlas"), 0);
}

TEST_F(MediaTest, AtlasOverAWholeTextureSpriteInUseMovesItsReferences) {
  WriteRgbaPng("textures/old.png", 2, 2, Bytes(16, 255));
  WriteRgbaPng("textures/page.png", 4, 4, Bytes(64, 255));
  LoadTextureFile("textures/old.png");
  LoadTextureFile("textures/page.png");
  CResourceSprite* sprite = registry().Sprites()->FindTyped("old");
  // The sprite holds one load and one upload on "old" before the atlas redefines it, so there are
  // references to move.
  sprite->Load();
  sprite->Upload();
  Write("resources/a.atlas", "{\"CResourceSprite\": {\"old\": {\"m_texture[0]\": \"page\", \"m_width\": \"2\"}}}");
  LoadAtlasFile("resources/a.atlas");
  CResourceTexture* old = registry().Textures()->FindTyped("old");
  CResourceTexture* page = registry().Textures()->FindTyped("page");
  EXPECT_EQ(old->LoadCount(), 0);
  EXPECT_EQ(old->UploadCount(), 0);
  EXPECT_EQ(page->LoadCount(), 1);
  EXPECT_EQ(page->UploadCount(), 1);
  const CResourceSprite::UvRect rect = sprite->GetTextureRect();
  // The region is 2 pixels wide on a page of 4, so its right edge lies at 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(rect.right, 0.5f);
  sprite->Unupload();
  sprite->Unload();
}

TEST_F(MediaTest, NineSliceGuidesAreReadAndClearedOnFourChannelPagesOnly) {
  // A 6 x 5 page; the region is the whole page. Guides: top row x 2..3, left
  // column y 1..2, bottom row x 1..4, right column y 3.
  const int w = 6;
  const int h = 5;
  Bytes pixels(w * h * 4, 0);
  // Makes one pixel opaque grey, over a page that starts fully transparent. For (2, 2) the offset
  // is (2 * 6 + 2) * 4 = 56.
  auto set = [&](int x, int y) {
    uint8_t* p = &pixels[(y * w + x) * 4];
    p[0] = p[1] = p[2] = 9;
    p[3] = 255;
  };
  set(2, 0), set(3, 0);
  set(0, 1), set(0, 2);
  set(1, 4), set(2, 4), set(3, 4), set(4, 4);
  set(5, 3);
  set(2, 2);  // content pixel, not a guide
  WriteRgbaPng("textures/panel.png", w, h, pixels);
  LoadTextureFile("textures/panel.png");
  CResourceSprite9* panel = registry().Sprite9s()->FindOrCreateTyped("panel");
  panel->SetWholeTexture(registry().Textures()->FindTyped("panel"));
  panel->Load();
  // Top and left guides give the stretch range, bottom and right guides the content range. Ends
  // are exclusive: guide pixels at x 2 and 3 give start 2 and end 4.
  EXPECT_EQ(panel->stretchStartX, 2);
  EXPECT_EQ(panel->stretchEndX, 4);
  EXPECT_EQ(panel->stretchStartY, 1);
  EXPECT_EQ(panel->stretchEndY, 3);
  EXPECT_EQ(panel->contentStartX, 1);
  EXPECT_EQ(panel->contentEndX, 5);
  EXPECT_EQ(panel->contentStartY, 3);
  EXPECT_EQ(panel->contentEndY, 4);
  const DecodedImage& image = panel->Texture()->Image();
  EXPECT_EQ(image.pixels[(0 * w + 2) * 4 + 3], 0);    // guides cleared
  EXPECT_EQ(image.pixels[(2 * w + 2) * 4 + 3], 255);  // content kept
  panel->Unload();

  // A region reaching past the page is clamped; an RGB page is left alone.
  PngFixture rgb;
  rgb.width = 2;
  rgb.height = 2;
  // Three bytes per pixel here: 2 * 2 * 3 = 12. All are 255, so the zero expected below does not
  // come from an empty border.
  rgb.rows = Bytes(12, 255);
  const Bytes png = EncodePng(rgb);
  Write("textures/flat.png", std::string(png.begin(), png.end()));
  LoadTextureFile("textures/flat.png");
  CResourceSprite9* flat = registry().Sprite9s()->FindOrCreateTyped("flat");
  flat->SetWholeTexture(registry().Textures()->FindTyped("flat"));
  flat->m_width = 100;
  flat->Load();
  EXPECT_EQ(flat->stretchEndX, 0);
  flat->Unload();
  // Moves the region of the same sprite to column 3. Loading again after the Unload decodes the
  // page afresh, which brings back the guides cleared the first time.
  panel->m_minX = 3;
  panel->m_width = 50;
  panel->Load();
  // Clamped to the 3 columns left: the bottom guide covers x 3..4 of them.
  // Its corner pixel (3, 4) was already read and cleared by the left column's scan.
  EXPECT_EQ(panel->contentStartX, 1);
  // Guide positions count from the region's left edge: the remaining bottom guide pixel at page x
  // 4 becomes 4 - 3 = 1, with exclusive end 2.
  EXPECT_EQ(panel->contentEndX, 2);
  EXPECT_EQ(panel->stretchStartX, 0);  // the top guide's x 3 is the region's first column
  EXPECT_EQ(panel->stretchEndX, 1);
  panel->Unload();
}

// Builds a small binary font: a four-byte header, then blocks made of a type byte, a length and
// the data. Only the low byte of lineHeight is written, so it must stay below 256.
Bytes MakeFont(uint16_t lineHeight, const Bytes& kerning) {
  Bytes font = {'B', 'M', 'F', 3};
  auto block = [&font](uint8_t type, const Bytes& data) {
    font.push_back(type);
    // The length takes four bytes, lowest first: 20 bytes of glyph data give 20, 0, 0, 0.
    for (int i = 0; i < 4; ++i) font.push_back(uint8_t(data.size() >> (8 * i)));
    font.insert(font.end(), data.begin(), data.end());
  };
  block(2, {uint8_t(lineHeight), 0, 16, 0});
  // One glyph record of 20 bytes for 'A'. The 9 at offset 16 is the advance that the font test
  // reads back.
  block(4, {'A', 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0, 9, 0, 0, 0});
  block(5, kerning);
  return font;
}

TEST_F(MediaTest, FontLoadsItsFileAndPageSprite) {
  // Three records of 10 bytes: first character, second character, signed amount, each lowest byte
  // first. They are A-W with -3, A-V with 2, and 300-A with 1, where 0x2c + 1 * 256 = 300.
  const Bytes kerning = {'A', 0, 0, 0, 'W', 0,    0, 0, 0xfd, 0xff, 'A', 0, 0, 0, 'V',
                         0,   0, 0, 2, 0,   0x2c, 1, 0, 0,    'A',  0,   0, 0, 1, 0};
  const Bytes font = MakeFont(20, kerning);
  Write("fonts/hud.fnt", std::string(font.begin(), font.end()));
  WriteRgbaPng("textures/font_hud.png", 2, 2, Bytes(16, 255));
  ResourceFolderList folders;
  folders.RegisterFolder("textures", {"*.png"}, ResourceLoader::kTexture, 0.5f);
  folders.RegisterFolder("fonts", {"*.fnt"}, ResourceLoader::kFont, 10.0f);
  folders.ScanAll();
  CResourceFont* hud = registry().Fonts()->FindTyped("hud");
  ASSERT_NE(hud, nullptr);
  EXPECT_STREQ(hud->m_fntRawDataFilename.CStr(), "fonts/hud.fnt");
  ASSERT_TRUE(hud->m_sprite);
  EXPECT_STREQ(hud->m_sprite->GetName(), "font_hud");
  hud->Load();
  hud->Upload();
  EXPECT_EQ(hud->Tables().lineHeight, 20);
  EXPECT_EQ(hud->Tables().glyphs['A'].advance, 9);
  EXPECT_EQ(hud->m_kerningNum, 2);  // the pair for character 300 is left out
  ASSERT_EQ(hud->Tables().glyphs['A'].kerningCount, 2);
  // The pairs of a glyph are ordered by their second character, so 'V' comes first although the
  // file lists 'W' before it.
  EXPECT_EQ(hud->Tables().kerning[0].second, 'V');
  EXPECT_EQ(hud->m_sprite->LoadCount(), 1);
  EXPECT_EQ(hud->m_sprite->UploadCount(), 1);
  EXPECT_NE(hud->m_sprite->Texture()->DeviceTexture(), 0u);

  // Edited in place into a file that is not a font: tables empty, sprite kept.
  Write("fonts/hud.fnt", "BMF\x02 and more bytes");
  // The font is still loaded and uploaded here. The rescan picks up the edited file by itself,
  // without a call on the font.
  folders.Rescan(10.0f);
  folders.Rescan(10.0f);
  EXPECT_EQ(hud->Tables().glyphs['A'].advance, 0);
  EXPECT_EQ(hud->m_kerningNum, 0);
  EXPECT_EQ(hud->m_sprite->LoadCount(), 1);
  hud->Unupload();
  hud->Unload();
  // The font held the only reference to its sprite, and the sprite the only one to its page, so
  // both fall to 0.
  EXPECT_EQ(hud->m_sprite->LoadCount(), 0);
  EXPECT_EQ(hud->m_sprite->Texture()->LoadCount(), 0);
}

}  // namespace
