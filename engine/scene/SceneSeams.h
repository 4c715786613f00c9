#pragma once

class CEntity;
class CEvent;

// Seams through which the entity tree reaches services that live elsewhere
// (sound, scene animation). Each may be unset; the tree then does nothing for
// that service.

// Plays sound events (the sound-buffer and sound-set events) for the entity that received them.
class SoundEventPlayer {
 public:
  virtual ~SoundEventPlayer() = default;
  virtual void PlaySoundEvent(CEntity* receiver, CEvent* event) = 0;
};
void SetSoundEventPlayer(SoundEventPlayer* player);
SoundEventPlayer* GetSoundEventPlayer();

// Runs a scene's timeline to marker number marker (immediately when immediate is set).
class SceneMarkerAnimator {
 public:
  virtual ~SceneMarkerAnimator() = default;
  virtual void AnimateToMarker(CEntity* scene, int marker, bool immediate) = 0;
};
void SetSceneMarkerAnimator(SceneMarkerAnimator* animator);
SceneMarkerAnimator* GetSceneMarkerAnimator();
