#include "engine/flares/FlareClasses.h"

#include "engine/flares/EntityFlare.h"
#include "engine/flares/EntitySpriteCircle.h"

namespace {

constexpr ClassProvider kFlareClasses[] = {
    {"CEntityFlare", &CEntityFlare::StaticClass},
    {"CEntitySpriteCircle", &CEntitySpriteCircle::StaticClass},
};

}  // namespace

ClassProviderList FlareClassProviders() {
  return {kFlareClasses, sizeof(kFlareClasses) / sizeof(kFlareClasses[0])};
}
