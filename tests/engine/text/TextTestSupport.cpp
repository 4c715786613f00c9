#include "tests/engine/text/TextTestSupport.h"

#include <cstdint>

namespace {
void Put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void Block(std::string& out, uint8_t type, const std::string& data) {
  out.push_back(static_cast<char>(type));
  Put32(out, static_cast<uint32_t>(data.size()));
  out += data;
}
std::string Char(uint32_t id, int x, int y, int w, int h, int xo, int yo, int advance) {
  std::string r;
  Put32(r, id);
  for (int v : {x, y, w, h, xo, yo, advance}) Put16(r, static_cast<uint32_t>(v) & 0xFFFF);
  r.push_back(0);
  r.push_back(15);
  return r;
}
}  // namespace

std::string BuildFontFile(int lineHeight, std::initializer_list<FontFileGlyph> glyphs) {
  std::string file = "BMF";
  file.push_back(3);
  std::string common;
  Put16(common, static_cast<uint32_t>(lineHeight));
  Put16(common, static_cast<uint32_t>(lineHeight));
  common.append(11, '\0');
  Block(file, 2, common);
  std::string chars;
  for (const FontFileGlyph& g : glyphs)
    chars += Char(g.id, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.advance);
  Block(file, 4, chars);
  return file;
}

std::string TestFontFile() {
  std::string file = "BMF";
  file.push_back(3);
  std::string common;
  Put16(common, 20);
  Put16(common, 16);
  common.append(11, '\0');
  Block(file, 2, common);
  Block(file, 4,
        Char('a', 0, 0, 10, 10, 0, 0, 10) + Char('A', 10, 0, 12, 14, 1, 2, 12) + Char('B', 22, 0, 10, 14, 0, 0, 10) +
            Char('V', 32, 0, 12, 14, 0, 0, 12));
  std::string kerning;
  Put32(kerning, 'A');
  Put32(kerning, 'V');
  Put16(kerning, static_cast<uint32_t>(-3) & 0xFFFF);
  Block(file, 5, kerning);
  return file;
}

void TextTest::SetUp() {
  SpriteTest::SetUp();
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          AnimationClassProviders(), StageClassProviders(), ShapeClassProviders(),
                          SpriteClassProviders(), TextClassProviders()});
  const std::string file = TestFontFile();
  ASSERT_TRUE(ParseBitmapFont(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "test.fnt", tables));
  font.tables = &tables;
  font.name = "font_test";
  font.u0 = 0.25f;
  font.v0 = 0.25f;
  font.textureWidth = 256;
  font.textureHeight = 128;
  font.texture = 5;
  data.Write("fonts/test.fnt", file);
  files.AddResourcePath(data.Path().c_str());
  ResourceRegistry::Instance().SetFileSystem(&files);
}

void TextTest::TearDown() {
  SpriteTest::TearDown();
  // Entities are gone; the font only points at its page, which the sprite fixture releases.
  if (fontResource) fontResource->m_sprite.Set(nullptr);
  fontResource.reset();
  ResourceRegistry::Instance().SetFileSystem(nullptr);
  files.Shutdown();
}

CResourceFont* TextTest::LoadFont(bool withAlphaPage) {
  fontResource = std::make_unique<CResourceFont>();
  fontResource->SetName("test");
  fontResource->m_fntRawDataFilename.Set("fonts/test.fnt");
  fontResource->Load();  // reads the tables; there is no page yet, so nothing is decoded
  SpriteImage page;
  page.name = "font_test";
  page.texture = 1;
  page.textureWidth = 256;
  page.textureHeight = 128;
  page.minX = 64;
  page.minY = 32;
  page.width = page.sourceWidth = 64;
  page.height = page.sourceHeight = 32;
  CResourceSprite* sprite = MakeSprite(page);
  if (withAlphaPage) {
    CResourceSprite* alpha = MakeSprite(page);
    sprite->m_texture[1].Set(alpha->Texture());
  }
  fontResource->m_sprite.Set(sprite);
  return fontResource.get();
}

std::vector<VertexSprite> TextTest::LaidOut(CEntityText* text) {
  const uint32_t count = text->LayoutGlyphs(font);
  return std::vector<VertexSprite>(text->Glyphs().begin(), text->Glyphs().begin() + count * 4);
}
