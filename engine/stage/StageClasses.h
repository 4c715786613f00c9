#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the stage (scenes with their timelines, cameras, parallax and the UI-variable driver),
// parents first, for RegisterClassesInOrder.
ClassProviderList StageClassProviders();
