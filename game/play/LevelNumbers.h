#pragma once

// Level numbers are world x 100 + level: world 1 has levels 101..104, worlds
// 2..8 have x01..x08.
constexpr int kFirstWorld = 1;
constexpr int kLastWorld = 8;

// Levels in the world (4 or 8); 0 for a world that does not exist.
int LevelsInWorld(int world);
// Whether the number names a level of one of the eight worlds.
bool IsLevelNumber(int level);
// 104 and x08 end their world: "next" goes back to the menu after them.
bool IsLastLevelOfWorld(int level);
