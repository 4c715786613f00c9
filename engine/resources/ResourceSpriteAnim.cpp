#include "engine/resources/ResourceSpriteAnim.h"

#include "core/reflection/Properties.h"
#include "engine/resources/PropertyResource.h"

VG_DEFINE_REFLECTED_CLASS(CResourceSpriteAnim, &CResourceSpriteAnim::Declare)

void CResourceSpriteAnim::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, TPropertyResourceArray<CResourceSprite>, CResourceSpriteAnim, m_sprites, nullptr);
}

template <typename Call>
void CResourceSpriteAnim::ForEachFrame(Call call) {
  for (uint32_t i = 0; i < m_sprites.Count(); ++i)
    if (CResourceSprite* frame = m_sprites.At(i)) call(frame);
}

void CResourceSpriteAnim::Load() {
  if (CountLoad()) ForEachFrame([](CResourceSprite* frame) { frame->Load(); });
}
void CResourceSpriteAnim::Unload() {
  if (CountUnload()) ForEachFrame([](CResourceSprite* frame) { frame->Unload(); });
}
void CResourceSpriteAnim::Upload() {
  if (CountUpload()) ForEachFrame([](CResourceSprite* frame) { frame->Upload(); });
}
void CResourceSpriteAnim::PrepareUpload() {
  ForEachFrame([](CResourceSprite* frame) { frame->PrepareUpload(); });
}
void CResourceSpriteAnim::Unupload() {
  if (CountUnupload()) ForEachFrame([](CResourceSprite* frame) { frame->Unupload(); });
}
