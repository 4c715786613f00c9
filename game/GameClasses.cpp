#include "game/GameClasses.h"

#include "core/reflection/ClassOrder.h"
#include "engine/flares/FlareClasses.h"
#include "engine/particles/ParticleClasses.h"
#include "engine/resources/ResourceClasses.h"
#include "engine/scene/SceneClasses.h"
#include "engine/sprites/SpriteClasses.h"
#include "engine/text/TextClasses.h"
#include "engine/ui/UiClasses.h"
#include "game/effects/EffectsClasses.h"
#include "game/flight/FlightClasses.h"

void RegisterGameClasses() {
  RegisterClassesInOrder({CoreClassProviders(), ResourceClassProviders(), SceneClassProviders(),
                          SpriteClassProviders(), ParticleClassProviders(), FlareClassProviders(),
                          TextClassProviders(), UiClassProviders(),
                          FlightClassProviders(), EffectsClassProviders()});
}
