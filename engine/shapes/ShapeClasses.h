#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the shape entities, parents first, for RegisterClassesInOrder.
ClassProviderList ShapeClassProviders();
