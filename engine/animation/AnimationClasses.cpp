#include "engine/animation/AnimationClasses.h"

#include "engine/animation/PropertyController.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/animation/PropertyTrack.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kAnimationClasses[] = {
    {"CPropertyController", "CObject", &CPropertyController::StaticClass},
    {"CPropertyTrack", "CObject", &CPropertyTrack::StaticClass},
    {"CPropertyEvent", "CObject", &CPropertyEvent::StaticClass},
};

}  // namespace

ClassProviderList AnimationClassProviders() {
  return {kAnimationClasses, sizeof(kAnimationClasses) / sizeof(kAnimationClasses[0])};
}
