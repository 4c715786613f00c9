#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the events (the base class, enable, sound, script, particle burst, animation, camera and
// touch events), parents first, for RegisterClassesInOrder.
ClassProviderList EventClassProviders();
