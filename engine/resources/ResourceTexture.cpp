#include "engine/resources/ResourceTexture.h"

#include <vector>

#include "core/LogSystem.h"
#include "core/reflection/Properties.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/image/MipChain.h"
#include "engine/image/TextureImageLoader.h"
#include "engine/image/TextureUploadPlan.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/ResourceRegistry.h"

VG_DEFINE_REFLECTED_CLASS(CResourceTexture, &CResourceTexture::Declare)

void CResourceTexture::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyInt, CResourceTexture, m_width, "Width");
  VG_PROPERTY(d, PropertyInt, CResourceTexture, m_height, "Height");
  VG_PROPERTY(d, PropertyInt, CResourceTexture, m_channels, "Pixel Size");
  VG_PROPERTY(d, PropertyFloat, CResourceTexture, m_scale, "Scale");
  VG_PROPERTY(d, PropertyInt, CResourceTexture, m_luminance, "Luminance");
  VG_PROPERTY(d, PropertyBool, CResourceTexture, m_clampToEdge, "Clamp To Edge");
  VG_PROPERTY(d, PropertyBool, CResourceTexture, m_generateMipMaps, nullptr);
  VG_PROPERTY(d, PropertyText, CResourceTexture, m_textureRawDataFilename, "RAW Data");
}

// The render system is shut down before the resources are released, so the
// device texture is not deleted here.
CResourceTexture::~CResourceTexture() = default;

void CResourceTexture::Load() {
  if (CountLoad()) Decode();
}

void CResourceTexture::Unload() {
  if (CountUnload()) FreePixels();
}

void CResourceTexture::SetGivenImage(DecodedImage decoded) {
  m_width = decoded.width;
  m_height = decoded.height;
  m_channels = decoded.channels;
  givenImage = std::make_shared<const DecodedImage>(std::move(decoded));
  if (LoadCount() > 0) image = *givenImage;
}

void CResourceTexture::Decode() {
  if (givenImage) {
    image = *givenImage;
    builtMipChain = false;
    return;
  }
  FileSystem& files = ResourceRegistry::Instance().Files();
  const ImageFileReader read = [&files](const char* fileName, std::vector<uint8_t>& contents) {
    return files.ReadFile(fileName, contents);
  };
  RawImageDeclaration declared;
  declared.width = m_width;
  declared.height = m_height;
  declared.channels = m_channels;
  DecodedImage decoded;
  if (!LoadTextureImage(m_textureRawDataFilename.CStr(), read, declared, decoded)) {
    // The texture keeps its counts and its last known size; it has no pixels.
    FreePixels();
    return;
  }
  image = std::move(decoded);
  m_width = image.width;
  m_height = image.height;
  m_channels = image.channels;
  if (image.luminance) m_luminance = 1;
  builtMipChain = false;
}

// The levels a mip-mapped upload needs are made on the CPU rather than by the
// device (the software driver's generation compiles code first). They are made
// just before the upload (or by PrepareUpload, for the few textures a worker
// readies ahead), into a buffer of their own, so the pixels a screen holds
// between its load and its upload are level 0 only, level 0 is not copied and
// the levels live for one upload.
bool CResourceTexture::BuildMipLevelsIfSampled(std::vector<uint8_t>& levels) {
  builtMipChain = false;
  if (!ShouldBuildMipChain(image, Settings()) || !BuildMipLevels(image, levels)) return false;
  builtMipChain = true;
  image.mipLevels = FullMipLevelCount(image.width, image.height);
  return true;
}

TextureUploadSettings CResourceTexture::Settings() const {
  TextureUploadSettings settings;
  settings.clampToEdge = m_clampToEdge;
  settings.generateMipMaps = m_generateMipMaps;
  settings.luminance = m_luminance != 0;
  settings.builtMipChain = builtMipChain;
  return settings;
}

void CResourceTexture::FreePixels() {
  std::vector<uint8_t>().swap(image.pixels);
  std::vector<uint8_t>().swap(preparedLevels);
}

// On a loader thread, between the Load and the upload: the levels wait for
// the upload, which takes them.
void CResourceTexture::PrepareUpload() {
  if (UploadCount() > 0 || image.pixels.empty() || !preparedLevels.empty()) return;
  BuildMipLevelsIfSampled(preparedLevels);
}

void CResourceTexture::Upload() {
  if (!CountUpload()) return;
  // A texture whose pixels were already handed to the device (or never decoded)
  // is created without data, at its last known size.
  DecodedImage header;
  header.width = m_width;
  header.height = m_height;
  header.channels = m_channels;
  header.bitsPerPixel = image.bitsPerPixel;
  header.mipLevels = image.mipLevels;
  header.layout = image.layout;
  const bool withPixels = !image.pixels.empty();
  // Nothing was ever decoded (the load has said so): the upload only counts.
  if (!withPixels && image.bitsPerPixel == 0) return;
  std::vector<uint8_t> builtLevels;
  builtLevels.swap(preparedLevels);  // the levels PrepareUpload built, if it ran
  if (withPixels && (!builtLevels.empty() || BuildMipLevelsIfSampled(builtLevels))) header.mipLevels = image.mipLevels;
  const TextureUploadSettings settings = Settings();
  TextureUploadPlan plan;
  // Built levels are apart from the pixels: the plan then takes the shape alone.
  const DecodedImage& planned = withPixels && !builtMipChain ? image : header;
  if (!PlanTextureUpload(planned, settings, plan)) {
    Log(kLogRender, kLogError, "Can't upload '%s'\n", m_textureRawDataFilename.CStr());
    FreePixels();
    return;
  }
  const MipMapSource mipmaps = !plan.mipMapped               ? MipMapSource::kNone
                               : plan.deviceGeneratesMipMaps ? MipMapSource::kDevice
                                                             : MipMapSource::kBuilt;
  if (RenderSystem* renderer = ResourceRegistry::Instance().Renderer())
    deviceTexture = renderer->Device().CreateTexture(
        planned.width, planned.height, planned.channels, planned.bitsPerPixel, settings.luminance,
        withPixels ? image.pixels.data() : nullptr, static_cast<int>(plan.levels.size()), plan.clampToEdge, mipmaps,
        plan.type, builtLevels.empty() ? nullptr : builtLevels.data());
  FreePixels();
}

void CResourceTexture::Unupload() {
  if (!CountUnupload()) return;
  if (RenderSystem* renderer = ResourceRegistry::Instance().Renderer())
    renderer->Device().DestroyTexture(deviceTexture);
  deviceTexture = 0;
}

uint64_t CResourceTexture::GetMemorySize() const {
  return TextureMemorySize(m_width, m_height, image.bitsPerPixel, !image.pixels.empty());
}

uint64_t CResourceTexture::GetDeviceMemorySize() const {
  return TextureDeviceMemorySize(m_width, m_height, image.bitsPerPixel, UploadCount() > 0);
}
