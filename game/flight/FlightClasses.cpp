/*
 * Lists the flight model's reflected classes in one static table and hands it out for
 * registration. Each row gives the class name, its parent's name and the function that returns its
 * descriptor. A new class needs a row below its parent's: CEntityZoneTarget follows
 * CEntityZoneTrigger, which follows CEntityZoneInfo, which follows CEntityZoneBase. Parents such
 * as CEntityRenderable and CEntityShapePoly have no row here, so they have to be registered from
 * elsewhere beforehand.
 */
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

// Parents before children: classes register in this order.
constexpr ClassProvider kFlightClasses[] = {
    {"CEntityZoneRenderer", "CEntityRenderable", &CEntityZoneRenderer::StaticClass},
    {"CEntityPointBase", "CEntityPlacable", &CEntityPointBase::StaticClass},
    {"CEntityPointAttractor", "CEntityPointBase", &CEntityPointAttractor::StaticClass},
    {"CEntityPointBlackHole", "CEntityPointBase", &CEntityPointBlackHole::StaticClass},
    {"CEntityPointTwirl", "CEntityPointBase", &CEntityPointTwirl::StaticClass},
    {"CEntityZoneBase", "CEntityShapePoly", &CEntityZoneBase::StaticClass},
    {"CEntityZoneWall", "CEntityZoneBase", &CEntityZoneWall::StaticClass},
    {"CEntityZoneInfo", "CEntityZoneBase", &CEntityZoneInfo::StaticClass},
    {"CEntityZoneTrigger", "CEntityZoneInfo", &CEntityZoneTrigger::StaticClass},
    {"CEntityZoneTarget", "CEntityZoneTrigger", &CEntityZoneTarget::StaticClass},
    {"CEntityZoneSwitchable", "CEntityZoneBase", &CEntityZoneSwitchable::StaticClass},
    {"CEntityZoneWind", "CEntityZoneSwitchable", &CEntityZoneWind::StaticClass},
    {"CEntityZoneDrag", "CEntityZoneSwitchable", &CEntityZoneDrag::StaticClass},
    {"CEntityZoneNoControl", "CEntityZoneSwitchable", &CEntityZoneNoControl::StaticClass},
    {"CEntityZoneNoWarp", "CEntityZoneSwitchable", &CEntityZoneNoWarp::StaticClass},
    {"CEntityZoneNoVis", "CEntityZoneSwitchable", &CEntityZoneNoVis::StaticClass},
};

}  // namespace

ClassProviderList FlightClassProviders() {
  // The count comes from the array's size, so adding or removing a row needs no other edit. The
  // table has static storage, so its address stays valid after the return.
  return {kFlightClasses, static_cast<uint32_t>(sizeof(kFlightClasses) / sizeof(kFlightClasses[0]))};
}
