#pragma once

#include "core/reflection/ClassOrder.h"

// The sound area's reflected classes that the resource registry does not list
// (the entity class), for RegisterClassesInOrder after the scene's.
ClassProviderList SoundClassProviders();
