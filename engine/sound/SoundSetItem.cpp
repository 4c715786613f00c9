#include "engine/sound/SoundSetItem.h"

#include "core/reflection/Properties.h"
#include "engine/resources/PropertyResource.h"

VG_DEFINE_REFLECTED_CLASS(CSoundSetItem, &CSoundSetItem::Declare)

void CSoundSetItem::Declare(ClassDescriptor& d) {
  VG_PROPERTY(d, PropertyFloat, CSoundSetItem, m_probability, nullptr);
  VG_PROPERTY(d, PropertyFloat, CSoundSetItem, m_volumeMin, nullptr);
  VG_PROPERTY(d, PropertyFloat, CSoundSetItem, m_volumeMax, nullptr);
  VG_PROPERTY(d, PropertyFloat, CSoundSetItem, m_pitchMin, nullptr);
  VG_PROPERTY(d, PropertyFloat, CSoundSetItem, m_pitchMax, nullptr);
  VG_PROPERTY(d, TPropertyResource<CResourceSoundBuffer>, CSoundSetItem, m_soundBuffer, nullptr);
}
