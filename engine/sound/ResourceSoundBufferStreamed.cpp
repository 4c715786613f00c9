#include "engine/sound/ResourceSoundBufferStreamed.h"

#include <string>

#include "core/reflection/Properties.h"
#include "engine/filesystem/FileSystem.h"
#include "engine/resources/ResourceRegistry.h"

VG_DEFINE_REFLECTED_CLASS(CResourceSoundBufferStreamed, &CResourceSoundBufferStreamed::Declare)

void CResourceSoundBufferStreamed::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyText, CResourceSoundBufferStreamed, m_soundRawDataFilename, "RAW Data");
}

void CResourceSoundBufferStreamed::Load() {
  if (!CountLoad()) return;
  const std::string path = std::string("sounds/") + m_soundRawDataFilename.CStr();
  stream.Open(ResourceRegistry::Instance().Files().Open(path.c_str()), path.c_str());
}

void CResourceSoundBufferStreamed::Unload() {
  if (CountUnload()) stream.Close();
}
