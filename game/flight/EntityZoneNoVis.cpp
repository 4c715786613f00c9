/*
 * Only registers the class; its behaviour is inherited and it declares no properties.
 */
#include "game/flight/EntityZoneNoVis.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneNoVis, nullptr)
