#include "game/flight/FlightClasses.h"

#include "game/flight/EntityPointAttractor.h"
#include "game/flight/EntityPointBlackHole.h"
#include "game/flight/EntityPointTwirl.h"
#include "game/flight/EntityZoneDrag.h"
#include "game/flight/EntityZoneNoControl.h"
#include "game/flight/EntityZoneNoVis.h"
#include "game/flight/EntityZoneNoWarp.h"
#include "game/flight/EntityZoneRenderer.h"
#include "game/flight/EntityZoneTarget.h"
#include "game/flight/EntityZoneWall.h"
#include "game/flight/EntityZoneWind.h"

namespace {

// Listed in any order: the class table decides the registration order.
constexpr ClassProvider kFlightClasses[] = {
    {"CEntityZoneRenderer", &CEntityZoneRenderer::StaticClass},
    {"CEntityPointBase", &CEntityPointBase::StaticClass},
    {"CEntityPointAttractor", &CEntityPointAttractor::StaticClass},
    {"CEntityPointBlackHole", &CEntityPointBlackHole::StaticClass},
    {"CEntityPointTwirl", &CEntityPointTwirl::StaticClass},
    {"CEntityZoneBase", &CEntityZoneBase::StaticClass},
    {"CEntityZoneWall", &CEntityZoneWall::StaticClass},
    {"CEntityZoneInfo", &CEntityZoneInfo::StaticClass},
    {"CEntityZoneTrigger", &CEntityZoneTrigger::StaticClass},
    {"CEntityZoneTarget", &CEntityZoneTarget::StaticClass},
    {"CEntityZoneSwitchable", &CEntityZoneSwitchable::StaticClass},
    {"CEntityZoneWind", &CEntityZoneWind::StaticClass},
    {"CEntityZoneDrag", &CEntityZoneDrag::StaticClass},
    {"CEntityZoneNoControl", &CEntityZoneNoControl::StaticClass},
    {"CEntityZoneNoWarp", &CEntityZoneNoWarp::StaticClass},
    {"CEntityZoneNoVis", &CEntityZoneNoVis::StaticClass},
};

}  // namespace

ClassProviderList FlightClassProviders() {
  return {kFlightClasses, static_cast<uint32_t>(sizeof(kFlightClasses) / sizeof(kFlightClasses[0]))};
}
