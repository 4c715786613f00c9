#include "engine/stage/StageClasses.h"

#include "engine/stage/EntityCamera.h"
#include "engine/stage/EntityDB.h"
#include "engine/stage/EntityParallax.h"
#include "engine/stage/EntityScene.h"
#include "engine/stage/EntitySceneParallax.h"
#include "engine/stage/EntitySceneUI.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kStageClasses[] = {
    {"CEntityCamera", "CEntityPlacable", &CEntityCamera::StaticClass},
    {"CEntityScene", "CEntityRenderable", &CEntityScene::StaticClass},
    {"CEntitySceneUI", "CEntityScene", &CEntitySceneUI::StaticClass},
    {"CEntitySceneParallax", "CEntityScene", &CEntitySceneParallax::StaticClass},
    {"CEntityParallax", "CEntity", &CEntityParallax::StaticClass},
    {"CEntityDB", "CEntity", &CEntityDB::StaticClass},
};

}  // namespace

ClassProviderList StageClassProviders() { return {kStageClasses, sizeof(kStageClasses) / sizeof(kStageClasses[0])}; }
