#include "engine/sound/ResourceSoundSet.h"

#include "core/Random.h"
#include "core/reflection/Properties.h"
#include "core/reflection/PropertyObjectArray.h"
#include "engine/resources/ResourceRegistry.h"
#include "engine/sound/SoundSystem.h"

VG_DEFINE_REFLECTED_CLASS(CResourceSoundSet, &CResourceSoundSet::Declare)

void CResourceSoundSet::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, TPropertyObjectArray<CSoundSetItem>, CResourceSoundSet, m_sounds, nullptr);
}

CResourceSoundSet::~CResourceSoundSet() {
  for (CSoundSetItem* item : m_sounds) delete item;
}

template <typename Call>
void CResourceSoundSet::ForEachBuffer(Call call) {
  for (CSoundSetItem* item : m_sounds)
    if (CResourceSoundBuffer* buffer = item->m_soundBuffer.Get()) call(buffer);
}

void CResourceSoundSet::Load() {
  if (CountLoad()) ForEachBuffer([](CResourceSoundBuffer* buffer) { buffer->Load(); });
}
void CResourceSoundSet::Unload() {
  if (CountUnload()) ForEachBuffer([](CResourceSoundBuffer* buffer) { buffer->Unload(); });
}
void CResourceSoundSet::Upload() {
  if (CountUpload()) ForEachBuffer([](CResourceSoundBuffer* buffer) { buffer->Upload(); });
}
void CResourceSoundSet::Unupload() {
  if (CountUnupload()) ForEachBuffer([](CResourceSoundBuffer* buffer) { buffer->Unupload(); });
}

CSoundSetItem* CResourceSoundSet::PickItem() const {
  if (m_sounds.Empty()) return nullptr;
  float total = 0.0f;
  for (const CSoundSetItem* item : m_sounds) total += item->m_probability;
  if (!(total > 0.0f)) return m_sounds[m_sounds.Count() - 1];
  const float r = RandomFloat(0.0f, total);
  float sum = 0.0f;
  for (CSoundSetItem* item : m_sounds) {
    sum += item->m_probability;
    if (r <= sum) return item;
  }
  // Rounding (or negative weights after the draw) left r beyond the running sum.
  return m_sounds[m_sounds.Count() - 1];
}

bool CResourceSoundSet::PlayRandomItem(float volume, int channel, float pitch) const {
  const CSoundSetItem* item = PickItem();
  if (!item || !item->m_soundBuffer.Get()) return false;
  SoundSystem* sounds = ResourceRegistry::Instance().Sounds();
  if (!sounds) return true;
  const float drawnVolume = RandomFloat(item->m_volumeMin, item->m_volumeMax);
  const SoundHandle started = sounds->Play(channel, item->m_soundBuffer.Get(), drawnVolume * volume, true);
  if (started) sounds->SetInstancePitch(started, RandomFloat(item->m_pitchMin, item->m_pitchMax) * pitch);
  return true;
}
