#pragma once

#include "core/reflection/Object.h"
#include "engine/resources/ResourceRef.h"
#include "engine/sound/ResourceSoundBuffer.h"

// One choice of a sound set: a buffer, its relative weight and the ranges its
// volume and pitch are drawn from each time it plays.
class CSoundSetItem : public CObject {
  VG_REFLECTED_CLASS(CSoundSetItem)

 public:
  float m_probability = 1.0f;
  float m_volumeMin = 0.9f;
  float m_volumeMax = 1.0f;
  float m_pitchMin = 1.0f;
  float m_pitchMax = 1.0f;
  ResourceRef<CResourceSoundBuffer> m_soundBuffer;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
