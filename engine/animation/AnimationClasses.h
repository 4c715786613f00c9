#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of property animation (the timeline, its tracks and events), parents first, for
// RegisterClassesInOrder.
ClassProviderList AnimationClassProviders();
