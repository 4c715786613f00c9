#include "engine/scene/SceneClasses.h"

#include "engine/scene/Entity.h"
#include "engine/scene/EntityBounds.h"
#include "engine/scene/EntityDB.h"
#include "engine/scene/EntityDebugProperty.h"
#include "engine/scene/EntityPlacable.h"
#include "engine/scene/EntityRenderable.h"
#include "engine/scene/EntityRoot.h"
#include "engine/scene/Event.h"
#include "engine/animation/PropertyController.h"
#include "engine/animation/PropertyEvent.h"
#include "engine/animation/PropertyTrack.h"
#include "engine/events/AnimEvents.h"
#include "engine/events/CameraEvents.h"
#include "engine/events/EventEnable.h"
#include "engine/events/EventParticleBurst.h"
#include "engine/events/EventScript.h"
#include "engine/events/InputEvents.h"
#include "engine/events/SoundEvents.h"
#include "engine/scene/EntityCamera.h"
#include "engine/scene/EntityParallax.h"
#include "engine/scene/EntityRenderTarget.h"
#include "engine/scene/EntityScene.h"
#include "engine/scene/EntitySceneParallax.h"
#include "engine/scene/EntitySceneUI.h"
#include "engine/shapes/EntityShapes.h"
#include "engine/sound/EntitySound.h"

namespace {

// Listed in any order: the class table decides the registration order.
constexpr ClassProvider kSceneClasses[] = {
    {"CEvent", &CEvent::StaticClass},
    {"CEntity", &CEntity::StaticClass},
    {"CEntityRoot", &CEntityRoot::StaticClass},
    {"CEntityPlacable", &CEntityPlacable::StaticClass},
    {"CEntitySound", &CEntitySound::StaticClass},
    {"CEntityBounds", &CEntityBounds::StaticClass},
    {"CEntityRenderable", &CEntityRenderable::StaticClass},
    {"CEntityDebugProperty", &CEntityDebugProperty::StaticClass},
    {"CEntityDB", &CEntityDB::StaticClass},
    {"CEventEnable", &CEventEnable::StaticClass},
    {"CEventSoundBase", &CEventSoundBase::StaticClass},
    {"CEventSound", &CEventSound::StaticClass},
    {"CEventSoundSet", &CEventSoundSet::StaticClass},
    {"CEventScript", &CEventScript::StaticClass},
    {"CEventParticleBurst", &CEventParticleBurst::StaticClass},
    {"CEventAnimBase", &CEventAnimBase::StaticClass},
    {"CEventAnimEnd", &CEventAnimEnd::StaticClass},
    {"CEventAnimLoop", &CEventAnimLoop::StaticClass},
    {"CEventAnimPause", &CEventAnimPause::StaticClass},
    {"CEventAnimTarget", &CEventAnimTarget::StaticClass},
    {"CEventAnimPlay", &CEventAnimPlay::StaticClass},
    {"CEventAnimStop", &CEventAnimStop::StaticClass},
    {"CEventAnimSetTarget", &CEventAnimSetTarget::StaticClass},
    {"CEventCameraBase", &CEventCameraBase::StaticClass},
    {"CEventCameraAnim", &CEventCameraAnim::StaticClass},
    {"CEventInputBase", &CEventInputBase::StaticClass},
    {"CEventTouchBase", &CEventTouchBase::StaticClass},
    {"CEventTouchBegan", &CEventTouchBegan::StaticClass},
    {"CEventTouchMoved", &CEventTouchMoved::StaticClass},
    {"CEventTouchEnded", &CEventTouchEnded::StaticClass},
    {"CEventTouchCancelled", &CEventTouchCancelled::StaticClass},
    {"CEventTouchEnter", &CEventTouchEnter::StaticClass},
    {"CEventTouchExit", &CEventTouchExit::StaticClass},
    {"CPropertyController", &CPropertyController::StaticClass},
    {"CPropertyTrack", &CPropertyTrack::StaticClass},
    {"CPropertyEvent", &CPropertyEvent::StaticClass},
    {"CEntityScene", &CEntityScene::StaticClass},
    {"CEntitySceneUI", &CEntitySceneUI::StaticClass},
    {"CEntitySceneParallax", &CEntitySceneParallax::StaticClass},
    {"CEntityCamera", &CEntityCamera::StaticClass},
    {"CEntityRenderTarget", &CEntityRenderTarget::StaticClass},
    {"CEntityParallax", &CEntityParallax::StaticClass},
    {"CEntityShapeBase", &CEntityShapeBase::StaticClass},
    {"CEntityShapeRect", &CEntityShapeRect::StaticClass},
    {"CEntityShapeEllipse", &CEntityShapeEllipse::StaticClass},
    {"CEntityShapePolyBase", &CEntityShapePolyBase::StaticClass},
    {"CEntityShapePoly", &CEntityShapePoly::StaticClass},
    {"CEntityShapePolyRes", &CEntityShapePolyRes::StaticClass},
};

}  // namespace

ClassProviderList SceneClassProviders() {
  return {kSceneClasses, sizeof(kSceneClasses) / sizeof(kSceneClasses[0])};
}
