#pragma once

#include "core/reflection/ClassOrder.h"

// The reflected classes of the entity tree (entities, placables, renderables, bounds, roots, render targets, debug
// properties), parents first, for RegisterClassesInOrder.
ClassProviderList SceneClassProviders();
