#pragma once

#include "tools/soundgen/SoundRecipe.h"
#include "tools/soundgen/StereoBuffer.h"

// Plays every note of a recipe into its instrument's bus (ducked under the
// kick when asked, through the instrument's echo), sums the buses, adds the
// room and scales the mix to the recipe's peak. A track is rendered as a
// loop: what rings past its end sounds at its start. An effect ends with a
// short fade so its last sample is silence.
StereoBuffer RenderRecipe(const SoundRecipe& recipe);
