/*
 * Only registers the class, so that it can be told from other zones.
 */
#include "game/flight/EntityZoneNoWarp.h"

#include "core/reflection/ClassDescriptor.h"

VG_DEFINE_REFLECTED_CLASS(CEntityZoneNoWarp, nullptr)
