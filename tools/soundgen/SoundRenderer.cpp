#include "tools/soundgen/SoundRenderer.h"

#include <algorithm>
#include <cmath>

#include "tools/soundgen/Echo.h"
#include "tools/soundgen/Reverb.h"
#include "tools/soundgen/SynthVoice.h"

namespace {

constexpr double kDuckSeconds = 0.09;         // time constant of the recovery after a kick
constexpr double kDuckAttackSeconds = 0.006;  // the push down is a short ramp, not a step
constexpr double kEndFadeSeconds = 0.01;

// Rising to 1 at every hit of the duck source within a few milliseconds,
// falling back towards 0 after it.
std::vector<float> DuckCurve(const SoundRecipe& recipe, int source, size_t frames) {
  std::vector<float> curve(frames, 0.0f);
  const size_t reach = static_cast<size_t>(kDuckSeconds * 6.0 * recipe.rate);
  for (const NoteEvent& note : recipe.notes) {
    if (note.instrument != source) continue;
    const size_t first = static_cast<size_t>(std::llround(note.start * recipe.rate));
    for (size_t n = 0; n < reach; ++n) {
      size_t at = first + n;
      if (at >= frames) {
        if (!recipe.track) break;
        at %= frames;
      }
      const double t = static_cast<double>(n) / recipe.rate;
      const double rise = std::min(1.0, t / kDuckAttackSeconds);
      const float value = static_cast<float>(rise * rise * (3.0 - 2.0 * rise) * std::exp(-t / kDuckSeconds));
      curve[at] = std::max(curve[at], value);
    }
  }
  return curve;
}

int FindDuckSource(const SoundRecipe& recipe) {
  for (size_t i = 0; i < recipe.instruments.size(); ++i)
    if (recipe.instruments[i].name == recipe.duckSource) return static_cast<int>(i);
  return -1;
}

void AddScaled(const StereoBuffer& from, float scale, StereoBuffer& to) {
  for (size_t n = 0; n < from.Frames(); ++n) {
    to.left[n] += from.left[n] * scale;
    to.right[n] += from.right[n] * scale;
  }
}

void ScaleToPeak(StereoBuffer& mix, double peak) {
  float highest = 0.0f;
  for (size_t n = 0; n < mix.Frames(); ++n)
    highest = std::max({highest, std::fabs(mix.left[n]), std::fabs(mix.right[n])});
  if (highest <= 0.0f) return;
  const float scale = static_cast<float>(peak) / highest;
  for (size_t n = 0; n < mix.Frames(); ++n) {
    mix.left[n] *= scale;
    mix.right[n] *= scale;
  }
}

void FadeEnd(StereoBuffer& mix, int rate) {
  const size_t frames = std::min(mix.Frames(), static_cast<size_t>(kEndFadeSeconds * rate));
  for (size_t i = 0; i < frames; ++i) {
    const size_t n = mix.Frames() - 1 - i;
    const float scale = static_cast<float>(i) / static_cast<float>(frames);
    mix.left[n] *= scale;
    mix.right[n] *= scale;
  }
}

}  // namespace

StereoBuffer RenderRecipe(const SoundRecipe& recipe) {
  const size_t frames = static_cast<size_t>(std::llround(recipe.length * recipe.rate));
  StereoBuffer mix(frames, recipe.track), send(frames, recipe.track);
  const int duckSource = FindDuckSource(recipe);
  std::vector<float> duck;
  if (duckSource >= 0) duck = DuckCurve(recipe, duckSource, frames);
  for (size_t i = 0; i < recipe.instruments.size(); ++i) {
    const Instrument& instrument = recipe.instruments[i];
    StereoBuffer bus(frames, recipe.track);
    for (size_t n = 0; n < recipe.notes.size(); ++n)
      if (recipe.notes[n].instrument == static_cast<int>(i))
        RenderNote(instrument, recipe.notes[n], recipe.rate, static_cast<uint32_t>(n + 1), bus);
    if (!duck.empty() && instrument.duck > 0.0 && static_cast<int>(i) != duckSource)
      for (size_t n = 0; n < frames; ++n) {
        const float keep = 1.0f - static_cast<float>(instrument.duck) * duck[n];
        bus.left[n] *= keep;
        bus.right[n] *= keep;
      }
    ApplyEcho(bus, recipe.rate, instrument.echoSeconds, instrument.echoFeedback, instrument.echoMix);
    AddScaled(bus, 1.0f, mix);
    if (instrument.reverbSend > 0.0) AddScaled(bus, static_cast<float>(instrument.reverbSend), send);
  }
  AddReverb(send, recipe.rate, recipe.roomSize, recipe.roomDamp, mix);
  if (!recipe.track) FadeEnd(mix, recipe.rate);
  ScaleToPeak(mix, recipe.peak);
  return mix;
}
