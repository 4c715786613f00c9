#include "engine/flares/FlareClasses.h"

#include "engine/flares/EntityFlare.h"
#include "engine/flares/EntitySpriteCircle.h"

namespace {

constexpr ClassProvider kFlareClasses[] = {
    {"CEntityFlare", "CEntityRenderable", &CEntityFlare::StaticClass},
    {"CEntitySpriteCircle", "CEntitySprite", &CEntitySpriteCircle::StaticClass},
};

}  // namespace

ClassProviderList FlareClassProviders() { return {kFlareClasses, sizeof(kFlareClasses) / sizeof(kFlareClasses[0])}; }
