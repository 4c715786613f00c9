#pragma once

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceSprite.h"

// A list of sprites, the frames of an animation, filled by description files.
// The transitions of its counts are passed to every frame.
class CResourceSpriteAnim : public CResource {
  VG_REFLECTED_CLASS(CResourceSpriteAnim)

 public:
  void Load() override;
  void Unload() override;
  void Upload() override;
  void PrepareUpload() override;
  void Unupload() override;

  ResourceRefArray<CResourceSprite> m_sprites;

 private:
  static void Declare(ClassDescriptor& descriptor);
  template <typename Call>
  void ForEachFrame(Call call);
};
