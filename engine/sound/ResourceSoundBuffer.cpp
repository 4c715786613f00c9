#include "engine/sound/ResourceSoundBuffer.h"

#include "core/reflection/Properties.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/sound/SoundFileDecoder.h"
#include "engine/sound/SoundSystem.h"

VG_DEFINE_REFLECTED_CLASS(CResourceSoundBuffer, &CResourceSoundBuffer::Declare)

void CResourceSoundBuffer::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyInt, CResourceSoundBuffer, m_bits, "Bits");
  VG_PROPERTY(d, PropertyInt, CResourceSoundBuffer, m_channels, "Channels");
  VG_PROPERTY(d, PropertyInt, CResourceSoundBuffer, m_frequency, "Frequency");
  VG_PROPERTY(d, PropertyText, CResourceSoundBuffer, m_soundRawDataFilename, "RAW Data");
}

void CResourceSoundBuffer::Load() {
  if (!CountLoad()) return;
  DecodeSoundFile(ResourceRegistry::Instance().Files(), m_soundRawDataFilename.Get(), sound);
  m_bits = static_cast<int32_t>(sound.bits);
  m_channels = static_cast<int32_t>(sound.channels);
  m_frequency = static_cast<int32_t>(sound.frequency);
  duration = sound.DurationSeconds();
}

void CResourceSoundBuffer::Unload() {
  if (CountUnload()) std::vector<uint8_t>().swap(sound.samples);
}

void CResourceSoundBuffer::Upload() {
  if (!CountUpload()) return;
  // A sound without samples still gets a device buffer, given no data.
  if (const SoundSystem* sounds = ResourceRegistry::Instance().Sounds())
    deviceBuffer = sounds->CreateBuffer(SoundSystem::FormatFor(sound.channels, sound.bits), sound.samples.data(),
                                        sound.ByteCount(), sound.frequency);
}

void CResourceSoundBuffer::Unupload() {
  if (!CountUnupload()) return;
  if (const SoundSystem* sounds = ResourceRegistry::Instance().Sounds()) sounds->DeleteBuffer(deviceBuffer);
  deviceBuffer = 0;
}
