#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of flares and sprite circles, for RegisterClassesInOrder.
ClassProviderList FlareClassProviders();
