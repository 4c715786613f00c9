#pragma once

#include <cstdint>

#include "core/reflection/OwnedText.h"
#include "engine/fonts/BitmapFontFile.h"
#include "engine/resources/Resource.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"

// A bitmap font: a glyph table over the sprite that holds its page. The first
// Load reads the font file and loads the sprite; the last Unload frees the
// tables and unloads the sprite. A file that is not a font leaves the tables
// empty (every character without an advance), and the font stays usable.
class CResourceFont : public CResource {
  VG_REFLECTED_CLASS(CResourceFont)

 public:
  void Load() override;
  void Unload() override;
  void Upload() override;
  void PrepareUpload() override;
  void Unupload() override;

  const BitmapFontTables& Tables() const { return tables; }

  ResourceRef<CResourceSprite> m_sprite;
  OwnedText m_fntRawDataFilename;
  int32_t m_additionalSpacing = 0;
  int32_t m_kerningNum = 0;

 private:
  static void Declare(ClassDescriptor& descriptor);

  BitmapFontTables tables;
};
