#pragma once

#include "tools/soundgen/StereoBuffer.h"

// A room: parallel damped comb filters into all-pass diffusers per side, fed
// by send and added, wet only, to out. A looping send is run through twice
// (see Echo.h) so the room's tail crosses the loop's join.
void AddReverb(const StereoBuffer& send, int rate, double size, double damp, StereoBuffer& out);
