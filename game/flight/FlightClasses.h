#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the flight model (force points, zones, zone renderer),
// for RegisterClassesInOrder.
ClassProviderList FlightClassProviders();
