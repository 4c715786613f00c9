#include "engine/scene/SceneSeams.h"

namespace {
SoundEventPlayer* soundEventPlayer = nullptr;
SceneMarkerAnimator* sceneMarkerAnimator = nullptr;
}  // namespace

void SetSoundEventPlayer(SoundEventPlayer* player) { soundEventPlayer = player; }
SoundEventPlayer* GetSoundEventPlayer() { return soundEventPlayer; }
void SetSceneMarkerAnimator(SceneMarkerAnimator* animator) { sceneMarkerAnimator = animator; }
SceneMarkerAnimator* GetSceneMarkerAnimator() { return sceneMarkerAnimator; }
