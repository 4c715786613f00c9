#include "engine/particles/ParticleClasses.h"

#include "engine/particles/EntityParticleAnimate.h"
#include "engine/particles/EntityParticleAttractor.h"
#include "engine/particles/EntityParticleEmitter.h"
#include "engine/particles/EntityParticleKill.h"
#include "engine/particles/EntityParticleModifier.h"
#include "engine/particles/EntityParticleMotion.h"
#include "engine/particles/EntityParticleRender.h"
#include "engine/particles/EntityParticleVectorField.h"

namespace {

// Listed in any order: the class table decides the registration order.
constexpr ClassProvider kParticleClasses[] = {
    {"CEntityParticleModifier", &CEntityParticleModifier::StaticClass},
    {"CEntityParticleAnimate", &CEntityParticleAnimate::StaticClass},
    {"CEntityParticleMotion", &CEntityParticleMotion::StaticClass},
    {"CEntityParticleAttractor", &CEntityParticleAttractor::StaticClass},
    {"CEntityParticleKill", &CEntityParticleKill::StaticClass},
    {"CEntityParticleVectorField", &CEntityParticleVectorField::StaticClass},
    {"CEntityParticleEmitter", &CEntityParticleEmitter::StaticClass},
    {"CEntityParticleRender", &CEntityParticleRender::StaticClass},
};

}  // namespace

ClassProviderList ParticleClassProviders() {
  return {kParticleClasses, sizeof(kParticleClasses) / sizeof(kParticleClasses[0])};
}
