#pragma once

#include <cstdint>

#include "engine/resources/Resource.h"
#include "engine/resources/ResourceRef.h"
#include "engine/resources/ResourceTexture.h"

// A rectangle of a texture (an atlas page), with an optional second page of the
// same layout. Every reference call is passed on to both pages.
class CResourceSprite : public CResource {
  VG_REFLECTED_CLASS(CResourceSprite)

 public:
  // A texture rectangle in texture coordinates.
  struct UvRect {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  void Load() override;
  void Unload() override;
  void Upload() override;
  void PrepareUpload() override;
  void Unupload() override;

  // Covers the whole of texture (its size is 0 until it is decoded; the first
  // Load fills it in).
  void SetWholeTexture(CResourceTexture* texture);
  // The region in texture coordinates of the first page; all 0 without a page
  // or while its size is unknown.
  UvRect GetTextureRect() const;
  CResourceTexture* Texture() const { return m_texture[0].Get(); }

  ResourceRef<CResourceTexture> m_texture[2];
  float m_scale = 1.0f;
  int32_t m_minX = 0;
  int32_t m_minY = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_sourceWidth = 0;
  int32_t m_sourceHeight = 0;
  int32_t m_pivotX = 0;
  int32_t m_pivotY = 0;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
