#include "engine/scene/SceneClasses.h"

#include "engine/scene/Entity.h"
#include "engine/scene/EntityBounds.h"
#include "engine/scene/EntityDebugProperty.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/EntityRenderTarget.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/EntityRoot.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kSceneClasses[] = {
    {"CEntity", "CObject", &CEntity::StaticClass},
    {"CEntityRoot", "CEntity", &CEntityRoot::StaticClass},
    {"CEntityPlacable", "CEntity", &CEntityPlacable::StaticClass},
    {"CEntityBounds", "CEntityPlacable", &CEntityBounds::StaticClass},
    {"CEntityRenderable", "CEntityPlacable", &CEntityRenderable::StaticClass},
    {"CEntityRenderTarget", "CEntityPlacable", &CEntityRenderTarget::StaticClass},
    {"CEntityDebugProperty", "CEntityRenderable", &CEntityDebugProperty::StaticClass},
};

}  // namespace

ClassProviderList SceneClassProviders() { return {kSceneClasses, sizeof(kSceneClasses) / sizeof(kSceneClasses[0])}; }
