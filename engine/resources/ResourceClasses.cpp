#include "engine/resources/ResourceClasses.h"

namespace {

// Listed in any order: the class table decides the registration order. The
// nine-slice sprite is left out on purpose: unregistered, it has no base class
// to take properties from, so description files set nothing on it.
constexpr ClassProvider kResourceClasses[] = {
    {"CResource", &CResource::StaticClass},
    {"CResourceTemplate", &CResourceTemplate::StaticClass},
    {"CResourceTexture", &CResourceTexture::StaticClass},
    {"CResourceSprite", &CResourceSprite::StaticClass},
    {"CResourceSpriteAnim", &CResourceSpriteAnim::StaticClass},
    {"CResourceFont", &CResourceFont::StaticClass},
    {"CResourceSoundBuffer", &CResourceSoundBuffer::StaticClass},
    {"CResourceSoundBufferStreamed", &CResourceSoundBufferStreamed::StaticClass},
    {"CResourceSoundSet", &CResourceSoundSet::StaticClass},
    {"CSoundSetItem", &CSoundSetItem::StaticClass},
    {"CResourceShape", &CResourceShape::StaticClass},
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
