#pragma once

#include "tools/soundgen/StereoBuffer.h"

// A feedback delay mixed into a buffer. A looping buffer is run through it
// twice and keeps the second pass, so the repeats at its start are the ones
// its end leaves ringing and the loop joins without a seam.
void ApplyEcho(StereoBuffer& buffer, int rate, double seconds, double feedback, double mix);
