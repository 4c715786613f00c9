#pragma once

// vgtool solve: stick input that wins a level, found through the flight step.
int RunSolve(int argc, char** argv);
// vgtool level-map: a top-down picture of a level with a run's path.
int RunLevelMap(int argc, char** argv);
// vgtool level-sheet: the maps of many levels on one picture, a row per world.
int RunLevelSheet(int argc, char** argv);
