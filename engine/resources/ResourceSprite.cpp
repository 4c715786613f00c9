#include "engine/resources/ResourceSprite.h"

#include "core/reflection/Properties.h"
#include "engine/resources/PropertyResource.h"

VG_DEFINE_REFLECTED_CLASS(CResourceSprite, &CResourceSprite::Declare)

void CResourceSprite::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_minX, "Position X");
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_minY, "Position Y");
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_width, "Width");
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_height, "Height");
  VG_PROPERTY(d, TPropertyResource<CResourceTexture>, CResourceSprite, m_texture[0], "Texture");
  VG_PROPERTY(d, TPropertyResource<CResourceTexture>, CResourceSprite, m_texture[1], "Texture");
  VG_PROPERTY(d, PropertyFloat, CResourceSprite, m_scale, nullptr);
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_pivotX, nullptr);
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_pivotY, nullptr);
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_sourceWidth, nullptr);
  VG_PROPERTY(d, PropertyInt, CResourceSprite, m_sourceHeight, nullptr);
}

void CResourceSprite::Load() {
  CountLoad();
  for (auto& page : m_texture)
    if (page) page->Load();
  if (m_width == 0 && m_texture[0]) {
    m_width = m_sourceWidth = m_texture[0]->m_width;
    m_height = m_sourceHeight = m_texture[0]->m_height;
  }
}

void CResourceSprite::Unload() {
  CountUnload();
  for (auto& page : m_texture)
    if (page) page->Unload();
}

void CResourceSprite::Upload() {
  CountUpload();
  for (auto& page : m_texture)
    if (page) page->Upload();
}

void CResourceSprite::PrepareUpload() {
  for (auto& page : m_texture)
    if (page) page->PrepareUpload();
}

void CResourceSprite::Unupload() {
  CountUnupload();
  for (auto& page : m_texture)
    if (page) page->Unupload();
}

void CResourceSprite::SetWholeTexture(CResourceTexture* texture) {
  m_texture[0].Set(texture);
  m_texture[1].Set(nullptr);
  m_minX = m_minY = 0;
  m_pivotX = m_pivotY = 0;
  m_width = m_sourceWidth = texture ? texture->m_width : 0;
  m_height = m_sourceHeight = texture ? texture->m_height : 0;
}

CResourceSprite::UvRect CResourceSprite::GetTextureRect() const {
  UvRect rect;
  const CResourceTexture* texture = m_texture[0].Get();
  if (!texture || texture->m_width <= 0 || texture->m_height <= 0) return rect;
  const float w = static_cast<float>(texture->m_width);
  const float h = static_cast<float>(texture->m_height);
  rect.left = static_cast<float>(m_minX) / w;
  rect.top = static_cast<float>(m_minY) / h;
  rect.right = static_cast<float>(m_minX + m_width) / w;
  rect.bottom = static_cast<float>(m_minY + m_height) / h;
  return rect;
}
