#include "engine/resources/ResourceClasses.h"

namespace {

// Parents before children: classes register in this order. The
// nine-slice sprite is left out on purpose: unregistered, it has no base class
// to take properties from, so description files set nothing on it.
constexpr ClassProvider kResourceClasses[] = {
    {"CResource", "CObject", &CResource::StaticClass},
    {"CResourceTemplate", "CResource", &CResourceTemplate::StaticClass},
    {"CResourceTexture", "CResource", &CResourceTexture::StaticClass},
    {"CResourceSprite", "CResource", &CResourceSprite::StaticClass},
    {"CResourceSpriteAnim", "CResource", &CResourceSpriteAnim::StaticClass},
    {"CResourceFont", "CResource", &CResourceFont::StaticClass},
    {"CResourceSoundBuffer", "CResource", &CResourceSoundBuffer::StaticClass},
    {"CResourceSoundBufferStreamed", "CResource", &CResourceSoundBufferStreamed::StaticClass},
    {"CResourceSoundSet", "CResource", &CResourceSoundSet::StaticClass},
    {"CSoundSetItem", "CObject", &CSoundSetItem::StaticClass},
    {"CResourceShape", "CResource", &CResourceShape::StaticClass},
};

}  // namespace

ClassProviderList ResourceClassProviders() {
  return {kResourceClasses, sizeof(kResourceClasses) / sizeof(kResourceClasses[0])};
}

const char* ResourceFileName(const CResource* resource) {
  if (const CResourceTexture* texture = ObjectCast<CResourceTexture>(resource))
    return texture->m_textureRawDataFilename.Get();
  if (const CResourceFont* font = ObjectCast<CResourceFont>(resource)) return font->m_fntRawDataFilename.Get();
  if (const CResourceSoundBuffer* sound = ObjectCast<CResourceSoundBuffer>(resource))
    return sound->m_soundRawDataFilename.Get();
  if (const CResourceTemplate* file = ObjectCast<CResourceTemplate>(resource))
    return file->FileName()[0] ? file->FileName() : nullptr;
  return nullptr;
}
