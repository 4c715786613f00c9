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

// Parents before their children: the list is registered in this order.
constexpr ClassProvider kParticleClasses[] = {
    {"CEntityParticleModifier", "CEntityPlacable", &CEntityParticleModifier::StaticClass},
    {"CEntityParticleAnimate", "CEntityParticleModifier", &CEntityParticleAnimate::StaticClass},
    {"CEntityParticleMotion", "CEntityParticleModifier", &CEntityParticleMotion::StaticClass},
    {"CEntityParticleAttractor", "CEntityParticleModifier", &CEntityParticleAttractor::StaticClass},
    {"CEntityParticleKill", "CEntityParticleModifier", &CEntityParticleKill::StaticClass},
    {"CEntityParticleVectorField", "CEntityParticleModifier", &CEntityParticleVectorField::StaticClass},
    {"CEntityParticleEmitter", "CEntityRenderable", &CEntityParticleEmitter::StaticClass},
    {"CEntityParticleRender", "CEntityRenderable", &CEntityParticleRender::StaticClass},
};

}  // namespace

ClassProviderList ParticleClassProviders() {
  return {kParticleClasses, sizeof(kParticleClasses) / sizeof(kParticleClasses[0])};
}
