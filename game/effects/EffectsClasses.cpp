/*
 * Supplies the table that class registration walks, where a row gives a class name, its base class
 * name and the function returning its descriptor.
 */
#include "game/effects/EffectsClasses.h"

#include "game/effects/EntityGrid.h"
#include "game/effects/EntityOrbit.h"

namespace {

constexpr ClassProvider kEffectsClasses[] = {
    {"CEntityGrid", "CEntityRenderable", &CEntityGrid::StaticClass},
    {"CEntityOrbit", "CEntityRenderable", &CEntityOrbit::StaticClass},
};

}  // namespace

ClassProviderList EffectsClassProviders() {
  return {kEffectsClasses, sizeof(kEffectsClasses) / sizeof(kEffectsClasses[0])};
}
