#pragma once

#include <cstdint>

#include "tools/soundgen/SoundRecipe.h"
#include "tools/soundgen/StereoBuffer.h"

// Plays one note of an instrument into a buffer: unison oscillators with
// pitch bend, vibrato and phase modulation, an envelope, a resonant low-pass
// with its sweep and slow movement, an optional high-pass and saturation,
// panned. seed makes the noise and the oscillators' starting phases; the same
// seed always gives the same samples.
void RenderNote(const Instrument& instrument, const NoteEvent& note, int rate, uint32_t seed, StereoBuffer& out);

// Seconds a note sounds, its release included.
double NoteDuration(const Instrument& instrument, const NoteEvent& note);
