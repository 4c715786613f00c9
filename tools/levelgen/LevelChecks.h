#pragma once

#include <string>
#include <vector>

#include "tools/levelgen/LevelSource.h"

// What would make a level unplayable or its template unreadable by the game:
// no target, an outline that crosses itself or has repeated vertices, a spawn
// closer than the craft may come to a wall, a command addressing a group the
// level lacks. Each finding is "file:line: what".
std::vector<std::string> CheckLevel(const LevelSource& level);

// Distance from a point to a closed outline (the edges, not the area).
double OutlineDistance(const LevelPolygon& outline, LevelPoint point);
