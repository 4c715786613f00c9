#include "game/SoundEventPlayback.h"

#include "core/reflection/Object.h"
#include "engine/events/SoundEvents.h"
#include "engine/sound/SoundSystem.h"

void SoundEventPlayback::PlaySoundEvent(CEntity*, CEvent* event) {
  if (const CEventSound* sound = ObjectCast<CEventSound>(event)) {
    const CResourceSoundBuffer* buffer = sound->m_soundBuffer.Get();
    if (!buffer) return;
    const SoundHandle started = sounds.Play(sound->m_channel, buffer, sound->m_volume, true);
    if (started) sounds.SetInstancePitch(started, sound->m_pitch);
    return;
  }
  if (const CEventSoundSet* set = ObjectCast<CEventSoundSet>(event)) {
    if (const CResourceSoundSet* group = set->m_soundSet.Get())
      group->PlayRandomItem(set->m_volume, set->m_channel, set->m_pitch);
  }
}
