#include "engine/events/EventClasses.h"

#include "engine/events/AnimEvents.h"
#include "engine/events/CameraEvents.h"
#include "engine/events/Event.h"
#include "engine/events/EventEnable.h"
#include "engine/events/EventParticleBurst.h"
#include "engine/events/EventScript.h"
#include "engine/events/InputEvents.h"
#include "engine/events/SoundEvents.h"

namespace {

// Parents before children: classes register in this order.
constexpr ClassProvider kEventClasses[] = {
    {"CEvent", "CObject", &CEvent::StaticClass},
    {"CEventEnable", "CEvent", &CEventEnable::StaticClass},
    {"CEventSoundBase", "CEvent", &CEventSoundBase::StaticClass},
    {"CEventScript", "CEvent", &CEventScript::StaticClass},
    {"CEventParticleBurst", "CEvent", &CEventParticleBurst::StaticClass},
    {"CEventAnimBase", "CEvent", &CEventAnimBase::StaticClass},
    {"CEventCameraBase", "CEvent", &CEventCameraBase::StaticClass},
    {"CEventInputBase", "CEvent", &CEventInputBase::StaticClass},
    {"CEventSound", "CEventSoundBase", &CEventSound::StaticClass},
    {"CEventSoundSet", "CEventSoundBase", &CEventSoundSet::StaticClass},
    {"CEventAnimEnd", "CEventAnimBase", &CEventAnimEnd::StaticClass},
    {"CEventAnimLoop", "CEventAnimBase", &CEventAnimLoop::StaticClass},
    {"CEventAnimPause", "CEventAnimBase", &CEventAnimPause::StaticClass},
    {"CEventAnimTarget", "CEventAnimBase", &CEventAnimTarget::StaticClass},
    {"CEventAnimPlay", "CEventAnimBase", &CEventAnimPlay::StaticClass},
    {"CEventAnimStop", "CEventAnimBase", &CEventAnimStop::StaticClass},
    {"CEventAnimSetTarget", "CEventAnimBase", &CEventAnimSetTarget::StaticClass},
    {"CEventCameraAnim", "CEventCameraBase", &CEventCameraAnim::StaticClass},
    {"CEventTouchBase", "CEventInputBase", &CEventTouchBase::StaticClass},
    {"CEventTouchBegan", "CEventTouchBase", &CEventTouchBegan::StaticClass},
    {"CEventTouchMoved", "CEventTouchBase", &CEventTouchMoved::StaticClass},
    {"CEventTouchEnded", "CEventTouchBase", &CEventTouchEnded::StaticClass},
    {"CEventTouchCancelled", "CEventTouchBase", &CEventTouchCancelled::StaticClass},
    {"CEventTouchEnter", "CEventTouchBase", &CEventTouchEnter::StaticClass},
    {"CEventTouchExit", "CEventTouchBase", &CEventTouchExit::StaticClass},
};

}  // namespace

ClassProviderList EventClassProviders() { return {kEventClasses, sizeof(kEventClasses) / sizeof(kEventClasses[0])}; }
