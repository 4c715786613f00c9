#pragma once

#include <string>

#include "tools/levelgen/LevelSource.h"

// The "level_WWLL" template of a level source: the root scene with the
// parallax layers, "main" with the spawn, the zones (targets first, so the
// first target below "main" is the one written first), the force points with
// their look, the groups, the texts and one zone renderer per zone kind used.
std::string WriteLevelTemplate(const LevelSource& level);
