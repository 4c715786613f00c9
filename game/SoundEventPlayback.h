#pragma once

#include "engine/scene/SceneSeams.h"

class SoundSystem;

// Plays the sound events entities receive: a sound-buffer event through the
// sound system (released when it ends, pitch set when it started), a sound-set
// event through its set. Events without a buffer or set play nothing.
class SoundEventPlayback : public SoundEventPlayer {
 public:
  explicit SoundEventPlayback(SoundSystem& sounds) : sounds(sounds) {}
  void PlaySoundEvent(CEntity* receiver, CEvent* event) override;

 private:
  SoundSystem& sounds;
};
