#pragma once

#include <cstdint>

#include "core/reflection/OwnedText.h"
#include "engine/resources/Resource.h"
#include "engine/sound/DecodedSound.h"

// One sound file of the "sounds" folder, decoded whole by the first Load and
// kept in memory until the last Unload; while uploaded it also has a device
// buffer made from the samples, which the sound system plays.
class CResourceSoundBuffer : public CResource {
  VG_REFLECTED_CLASS(CResourceSoundBuffer)

 public:
  void Load() override;
  void Unload() override;
  void Upload() override;
  void Unupload() override;
  uint64_t GetMemorySize() const override { return 16 + sound.samples.size(); }

  // The device buffer while uploaded, else 0.
  uint32_t DeviceBuffer() const { return deviceBuffer; }
  uint32_t ByteCount() const { return sound.ByteCount(); }
  // Seconds of sound, from the last decode; 0 when the format is unknown.
  float Duration() const { return duration; }

  int32_t m_bits = 0;
  int32_t m_channels = 0;
  int32_t m_frequency = 0;
  OwnedText m_soundRawDataFilename;

 private:
  static void Declare(ClassDescriptor& descriptor);

  DecodedSound sound;
  uint32_t deviceBuffer = 0;
  float duration = 0.0f;
};
