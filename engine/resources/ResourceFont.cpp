#include "engine/resources/ResourceFont.h"

#include <vector>

#include "core/LogSystem.h"
#include "core/reflection/Properties.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/PropertyResource.h"
#include "engine/resources/ResourceRegistry.h"

VG_DEFINE_REFLECTED_CLASS(CResourceFont, &CResourceFont::Declare)

void CResourceFont::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, TPropertyResource<CResourceSprite>, CResourceFont, m_sprite, "Sprite");
  VG_PROPERTY(d, PropertyText, CResourceFont, m_fntRawDataFilename, "Font file");
  VG_PROPERTY(d, PropertyInt, CResourceFont, m_additionalSpacing, "Additional Spacing");
  VG_PROPERTY(d, PropertyInt, CResourceFont, m_kerningNum, "Kerning Num");
}

void CResourceFont::Load() {
  if (!CountLoad()) return;
  std::vector<uint8_t> data;
  tables.Clear();
  if (ResourceRegistry::Instance().Files().ReadFile(m_fntRawDataFilename.CStr(), data))
    ParseBitmapFont(data.data(), data.size(), m_fntRawDataFilename.CStr(), tables);
  else
    Log(kLogResource, kLogDetailError, "Can't open font file '%s'\n", m_fntRawDataFilename.CStr());
  m_kerningNum = static_cast<int32_t>(tables.kerning.size());
  if (m_sprite) m_sprite->Load();
}

void CResourceFont::Unload() {
  if (!CountUnload()) return;
  if (m_sprite) m_sprite->Unload();
  tables.Clear();
}

void CResourceFont::Upload() {
  if (CountUpload() && m_sprite) m_sprite->Upload();
}

void CResourceFont::PrepareUpload() {
  if (m_sprite) m_sprite->PrepareUpload();
}

void CResourceFont::Unupload() {
  if (CountUnupload() && m_sprite) m_sprite->Unupload();
}
