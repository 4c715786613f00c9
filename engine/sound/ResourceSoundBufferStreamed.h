#pragma once

#include "core/reflection/OwnedText.h"
#include "engine/resources/Resource.h"
#include "engine/sound/OggStream.h"

// A sound file of the "sounds" folder read as an Ogg stream instead of being
// decoded whole. The stream is open from the first Load to the last Unload;
// uploads only count. It has no manager: it exists where data name the class.
class CResourceSoundBufferStreamed : public CResource {
  VG_REFLECTED_CLASS(CResourceSoundBufferStreamed)

 public:
  void Load() override;
  void Unload() override;

  OggStream& Stream() { return stream; }

  OwnedText m_soundRawDataFilename;

 private:
  static void Declare(ClassDescriptor& descriptor);

  OggStream stream;
};
