#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the level effects (grid, orbits), for RegisterClassesInOrder.
ClassProviderList EffectsClassProviders();
