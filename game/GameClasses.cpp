#include "game/GameClasses.h"

#include "core/reflection/ClassOrder.h"
#include "engine/animation/AnimationClasses.h"
#include "engine/events/EventClasses.h"
#include "engine/flares/FlareClasses.h"
#include "engine/particles/ParticleClasses.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/scene/SceneClasses.h"
#include "engine/shapes/ShapeClasses.h"
#include "engine/sound/SoundClasses.h"
#include "engine/sprites/SpriteClasses.h"
#include "engine/stage/StageClasses.h"
#include "engine/text/TextClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/effects/EffectsClasses.h"
#include "game/flight/FlightClasses.h"

// The program's one registration order: every area after the areas its classes
// derive from, the engine's areas before the game's.
void RegisterGameClasses() {
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), EventClassProviders(), SceneClassProviders(),
                          SoundClassProviders(), AnimationClassProviders(), StageClassProviders(),
                          ShapeClassProviders(), SpriteClassProviders(), ParticleClassProviders(),
                          FlareClassProviders(), TextClassProviders(), UiClassProviders(), FlightClassProviders(),
                          EffectsClassProviders()});
}
