#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/reflection/OwnedText.h"
#include "engine/image/DecodedImage.h"
#include "engine/image/TextureUploadPlan.h"
#include "engine/resources/Resource.h"

// An image file turned into a device texture. The first Load decodes the file
// into pixels; the first Upload creates the device texture from them (with the
// mip-map levels built from them when the texture is mip-mapped) and frees
// them, so a steady texture exists only on the device.
class CResourceTexture : public CResource {
  VG_REFLECTED_CLASS(CResourceTexture)

 public:
  CResourceTexture() = default;
  ~CResourceTexture() override;

  void Load() override;
  void Unload() override;
  void Upload() override;
  void PrepareUpload() override;
  void Unupload() override;
  uint64_t GetMemorySize() const override;
  uint64_t GetDeviceMemorySize() const override;

  // The device texture name while uploaded, else 0.
  uint32_t DeviceTexture() const { return deviceTexture; }
  int32_t BitsPerPixel() const { return image.bitsPerPixel; }
  int32_t MipLevels() const { return image.mipLevels; }
  bool HasPixels() const { return !image.pixels.empty(); }
  // The decoded image; its pixels are present between Load and Upload (the
  // nine-slice sprite reads and clears its guides there).
  DecodedImage& Image() { return image; }
  // Pixels decoded elsewhere (a picture that never was a file): every Load
  // takes them instead of reading the texture's file.
  void SetGivenImage(DecodedImage decoded);

  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_channels = 0;
  float m_scale = 1.0f;
  int32_t m_luminance = 0;
  bool m_clampToEdge = true;
  bool m_generateMipMaps = true;
  OwnedText m_textureRawDataFilename;

 private:
  static void Declare(ClassDescriptor& descriptor);
  void Decode();
  bool BuildMipLevelsIfSampled(std::vector<uint8_t>& levels);
  TextureUploadSettings Settings() const;
  void FreePixels();

  uint32_t deviceTexture = 0;
  DecodedImage image;
  bool builtMipChain = false;  // the last upload's levels past 0 were built from level 0
  std::vector<uint8_t> preparedLevels;  // built ahead by PrepareUpload for the next upload
  std::shared_ptr<const DecodedImage> givenImage;
};
