#pragma once

#include <cstdint>

#include "engine/events/Event.h"
#include "engine/resources/ResourceRef.h"
#include "engine/sound/ResourceSoundBuffer.h"
#include "engine/sound/ResourceSoundSet.h"

// The base of the events that play a sound. Every entity plays them itself when it
// receives them (through the sound seam), so they never bubble.
class CEventSoundBase : public CEvent {
  VG_REFLECTED_CLASS(CEventSoundBase)
};

// Plays one sound buffer on a channel at a volume and pitch; without a buffer it does nothing.
class CEventSound : public CEventSoundBase {
  VG_REFLECTED_CLASS(CEventSound)

 public:
  bool PlaysSound() const override { return true; }
  ResourceRef<CResourceSoundBuffer> m_soundBuffer;
  float m_volume = 1.0f;
  int32_t m_channel = 0;
  float m_pitch = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};

// Plays one random sound of a sound set; without a set it does nothing.
class CEventSoundSet : public CEventSoundBase {
  VG_REFLECTED_CLASS(CEventSoundSet)

 public:
  bool PlaysSound() const override { return true; }
  ResourceRef<CResourceSoundSet> m_soundSet;
  float m_volume = 1.0f;
  int32_t m_channel = 0;
  float m_pitch = 1.0f;

 private:
  static void Declare(ClassDescriptor& descriptor);
};
