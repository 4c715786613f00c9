#pragma once

#include <vector>

#include "core/Vector2.h"
#include "tools/gencommon/Image.h"
#include "tools/vgtool/LevelGeometry.h"

// A top-down picture of a level for designers: walls filled red with a bright
// outline, the other zones in the colour of their kind (target green, trigger
// yellow, wind blue, drag teal, no-control magenta, no-warp violet), force
// points with their reach (attractors cyan, repellers orange, black holes
// magenta, twirls white), the spawn as a white ring and, when given, the path
// of a run in yellow from the spawn to where it ended. North is up; the picture
// is at most maxSide pixels on its longer side.
Image PaintLevelMap(const LevelGeometry& geometry, const std::vector<Vector2>& path, int maxSide = 1024);
