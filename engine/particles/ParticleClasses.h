#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of particle effects, for RegisterClassesInOrder.
ClassProviderList ParticleClassProviders();
