#include "engine/sprites/SpriteClasses.h"

#include "engine/noise/NoiseField.h"
#include "engine/sprites/EntityControlPoint.h"
#include "engine/sprites/EntitySprite.h"
#include "engine/sprites/EntitySpriteModifier.h"
#include "engine/sprites/EntitySpriteModifierAnimate.h"
#include "engine/sprites/EntitySpriteModifierColor.h"
#include "engine/sprites/EntitySpriteModifierNoisePin.h"
#include "engine/sprites/EntitySpriteModifierNoiseScale.h"
#include "engine/sprites/EntitySpriteModifierPosition.h"
#include "engine/sprites/EntitySpriteModifierSubdivide.h"
#include "engine/sprites/EntitySpriteModifierUVs.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kSpriteClasses[] = {
    {"CNoiseField", "CObject", &CNoiseField::StaticClass},
    {"CEntitySpriteModifier", "CEntityPlacable", &CEntitySpriteModifier::StaticClass},
    {"CEntitySpriteModifierNoisePin", "CEntityPlacable", &CEntitySpriteModifierNoisePin::StaticClass},
    {"CEntitySpriteModifierNoiseScale", "CEntityPlacable", &CEntitySpriteModifierNoiseScale::StaticClass},
    {"CEntityControlPoint", "CEntityPlacable", &CEntityControlPoint::StaticClass},
    {"CEntitySpriteModifierAnimate", "CEntitySpriteModifier", &CEntitySpriteModifierAnimate::StaticClass},
    {"CEntitySpriteModifierPosition", "CEntitySpriteModifier", &CEntitySpriteModifierPosition::StaticClass},
    {"CEntitySpriteModifierColor", "CEntitySpriteModifier", &CEntitySpriteModifierColor::StaticClass},
    {"CEntitySpriteModifierUVs", "CEntitySpriteModifier", &CEntitySpriteModifierUVs::StaticClass},
    {"CEntitySpriteModifierSubdivide", "CEntitySpriteModifier", &CEntitySpriteModifierSubdivide::StaticClass},
    {"CEntitySpriteModifierNoise", "CEntitySpriteModifierPosition", &CEntitySpriteModifierNoise::StaticClass},
    {"CEntitySpriteModifierCurve", "CEntitySpriteModifierPosition", &CEntitySpriteModifierCurve::StaticClass},
    {"CEntitySpriteModifierFFD", "CEntitySpriteModifierPosition", &CEntitySpriteModifierFFD::StaticClass},
    {"CEntitySpriteModifierGradient", "CEntitySpriteModifierColor", &CEntitySpriteModifierGradient::StaticClass},
    {"CEntitySpriteModifierRandomColor", "CEntitySpriteModifierColor", &CEntitySpriteModifierRandomColor::StaticClass},
    {"CEntitySpriteModifierNoiseColor", "CEntitySpriteModifierColor", &CEntitySpriteModifierNoiseColor::StaticClass},
    {"CEntitySpriteModifierSpherize", "CEntitySpriteModifierUVs", &CEntitySpriteModifierSpherize::StaticClass},
    {"CEntitySpriteModifierSphere2D", "CEntitySpriteModifierUVs", &CEntitySpriteModifierSphere2D::StaticClass},
    {"CEntitySpriteModifierScroll", "CEntitySpriteModifierUVs", &CEntitySpriteModifierScroll::StaticClass},
    {"CEntitySpriteModifierRotate", "CEntitySpriteModifierUVs", &CEntitySpriteModifierRotate::StaticClass},
    {"CEntitySpriteModifierUVTransform", "CEntitySpriteModifierUVs", &CEntitySpriteModifierUVTransform::StaticClass},
    {"CEntitySprite", "CEntityRenderable", &CEntitySprite::StaticClass},
};

}  // namespace

ClassProviderList SpriteClassProviders() {
  return {kSpriteClasses, sizeof(kSpriteClasses) / sizeof(kSpriteClasses[0])};
}
