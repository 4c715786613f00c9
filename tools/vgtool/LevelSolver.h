#pragma once

#include <string>
#include <vector>

#include "core/Vector2.h"

class HeadlessLevel;

// Finds stick input that takes the craft from the spawn into the target and
// keeps it there until the level is won, through the same flight step the game
// runs (fixed dt 1/60). The search: route fields of the level (shortest
// distances to the target through the space clear of the walls, and by way of
// each switch, then on through the doors it may open), then runs of a steering
// pilot that follows them, one per route and setting of its top speed,
// look-ahead and wall clearance; the fastest run that wins is kept.
struct SolveResult {
  bool finished = false;
  int frames = 0;             // steps of the winning run
  int turns = 0;              // direction changes: big swings of the stick, each quarter second's average
  std::string script;         // its input, in the input-script format
  std::vector<Vector2> path;  // craft positions, one per step (and the spawn)
  std::string reason;         // why there is none, when not finished
};

// delayFrames: the pilot's stick reaches the craft that many frames after the
// pilot chose it, as with a player who reacts late; a level a late pilot
// still wins needs no frame-perfect input. With a delay the first win found
// is kept, not the fastest.
SolveResult SolveLevel(HeadlessLevel& level, int delayFrames = 0);
